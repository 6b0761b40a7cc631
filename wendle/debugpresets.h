// The debug menu's story positions: 32 presets, each a procedure that
// writes the save record as it is at that point of the story (it expects
// new-game defaults in the record): save and ship points, ability set and
// shards; the friends and pickups met so far (the first so many friend ids
// and pickup kinds, counted as the game counts them); the places of the
// visits so far; no altar paths or quests but the friend quests that already
// count as done; the region stages and counters the position is known by.
#pragma once

namespace savedata {

struct DebugPreset {
    const char* name;  // shown in the debug menu as it is
    void (*apply)();
};

inline constexpr int kDebugPresetCount = 32;
extern const DebugPreset DebugSaveData[kDebugPresetCount];

// Marks done each friend quest (145..187, which a new game starts) whose
// condition already holds; leaves the others as they are. Every preset ends
// with it.
void fixupFriendQuests();

}  // namespace savedata
