// Debris particles.
//
// Stand-in until the effects subsystem lands: nothing is spawned; the pieces
// asked for are kept so that callers can be checked.
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace systems::debris {

// One glass shard at a 24.8 position with a velocity in 1/256 px per frame.
void createBouncingGlassDebris(drune::types::Vec2f position, drune::types::Vec2i velocity);

namespace standin {
struct Piece {
    drune::types::Vec2f position;
    drune::types::Vec2i velocity;
};
inline constexpr int kCapacity = 64;
extern Piece pieces[kCapacity];
extern int count;
void reset();
}  // namespace standin

}  // namespace systems::debris
