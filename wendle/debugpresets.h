// The debug menu's story positions: 32 presets, each a procedure that
// writes the save record as it is at that point of the story (it expects
// new-game defaults in the record).
//
// Stand-ins until the save presets land: each writes the point's save point,
// ship point, ability set, shards and the region stages and counters the
// position is known by; the friends, pickups, locations, altars and quests
// of the full snapshot come with the real presets, which replace the
// procedures here without touching their callers.
#pragma once

namespace savedata {

struct DebugPreset {
    const char* name;  // shown in the debug menu as it is
    void (*apply)();
};

inline constexpr int kDebugPresetCount = 32;
extern const DebugPreset DebugSaveData[kDebugPresetCount];

}  // namespace savedata
