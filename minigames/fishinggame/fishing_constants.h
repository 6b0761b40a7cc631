// The fishing game's per-kind tables that others read too (the aquarium's
// fish): the twelve fish kinds, numbered as the save's fishKindsCaught bits.
// Kinds 0-3 are the small fish, 4-7 the middle fish, 8-11 the predators.
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace minigames::fishinggame {

using FishKind = uint8_t;
inline constexpr int kFishKindCount = 12;

// The sprite graphic of each kind (9 pictures: swimming 0-5, turning 6-8).
inline constexpr uint16_t fishKindGraphics[kFishKindCount] = {262, 265, 270, 271, 263, 266,
                                                              273, 267, 264, 268, 269, 272};

// From the fish's position to its sprite's top-left, pixels: half the sprite.
inline constexpr drune::types::Vec2i fishKindSpriteOffsets[kFishKindCount] = {
    {8, 8}, {16, 16}, {16, 16}, {16, 8}, {16, 16}, {16, 16}, {32, 16}, {16, 16}, {16, 16}, {32, 16}, {16, 16}, {32, 16},
};

}  // namespace minigames::fishinggame
