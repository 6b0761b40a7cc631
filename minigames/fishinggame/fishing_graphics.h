// The fishing basin's own sprite graphics, by id (content/gfx/manifest.txt).
#pragma once

#include <cstdint>

namespace minigames::fishinggame {

inline constexpr uint16_t gfxFishingHook = 40;          // hook and bait, 8 x 8
inline constexpr uint16_t gfxFishingJunk = 42;          // three kinds of eight frames, 32 x 32
inline constexpr uint16_t gfxFishingAngler = 70;        // 64 x 64
inline constexpr uint16_t gfxFishingRodEnd = 72;        // 16 x 16
inline constexpr uint16_t gfxFishingShadow = 97;        // six pieces of 32 x 16
inline constexpr uint16_t gfxFishingFlyingRod = 110;    // 64 x 64
inline constexpr uint16_t gfxFishingYamo = 119;         // 64 x 64
inline constexpr uint16_t gfxFishingArrows = 139;       // 8 x 8
inline constexpr uint16_t gfxFishingBigArrows = 155;    // 16 x 16
inline constexpr uint16_t gfxFishingButtonPress = 156;  // 32 x 32
inline constexpr uint16_t gfxFishingHintColours = 198;  // palette 71's colours

}  // namespace minigames::fishinggame
