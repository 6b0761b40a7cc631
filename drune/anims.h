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

}  // namespace drune::anims
