// Points a sprite entry in one of eight directions with the preset affine
// matrices (58..63), or plainly / flipped for right and left.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "korri/kit/oam.h"

namespace vecutils {

// Directions count counter-clockwise from right, screen y downwards:
// 0 right, 1 up-right, 2 up, 3 up-left, 4 left, 5 down-left, 6 down,
// 7 down-right.

// One step along each direction (24.8 a frame): 6 pixels straight, 4 on
// each axis diagonally.
inline constexpr drune::types::Vec2f velArr[8] = {
    {1536, 0}, {1024, -1024}, {0, -1536}, {-1024, -1024}, {-1536, 0}, {-1024, 1024}, {0, 1536}, {1024, 1024},
};

// Other values change nothing.
void orient(OBJ_ATTR& entry, int64_t direction);
// The direction of a velocity (24.8), each component counting only beyond
// 2 pixels per frame.
int64_t directionOf(drune::types::Vec2f velocity);
void orient(OBJ_ATTR& entry, drune::types::Vec2f velocity);

}  // namespace vecutils
