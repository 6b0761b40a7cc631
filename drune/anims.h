// Frame animations: each entry of an animation record is shown for its
// duration + 1 updates, then the next; looping ones wrap, others stay on
// their last entry.
#pragma once

#include <cstdint>

#include "drune/animdata.h"

namespace drune::anims {

struct AnimState {
    const AnimData* anim;
    int64_t timer;  // updates left on the current entry
    int64_t frame;  // index of the current entry
    bool operator==(const AnimState&) const = default;
};

inline uint16_t frameNumber(uint32_t entry) { return static_cast<uint16_t>(entry & 0xFFFF); }
inline int64_t duration(uint32_t entry) { return entry >> 16; }
inline uint32_t currentEntry(const AnimState& s) { return s.anim->frames[s.frame]; }

// Advances by one game frame.
void update(AnimState& state);

// Plays an animation from its first entry: timer = that entry's duration + 1.
inline void restart(AnimState& s, const AnimData* anim) {
    s.anim = anim;
    s.frame = 0;
    s.timer = duration(anim->frames[0]) + 1;
}
// The last entry has run out.
inline bool ended(const AnimState& s) { return s.frame >= s.anim->count - 1 && s.timer <= 0; }
// The current entry began with this update (its timer still equals its duration).
inline bool frameStarts(const AnimState& s) { return s.timer == duration(currentEntry(s)); }
// Another animation keeping the entry index where the new one has it (else
// entry 0) and the timer.
inline void change(AnimState& s, const AnimData& a) {
    s.anim = &a;
    if (s.frame < 0 || s.frame >= a.count) s.frame = 0;
}
// Entry k began with this update: true on exactly one update per showing.
inline bool startedEntry(const AnimState& s, int64_t k) { return s.frame == k && frameStarts(s); }

}  // namespace drune::anims
