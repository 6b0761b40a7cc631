// The fishing basin's own sprite graphics, by id (content/gfx/manifest.txt).
#pragma once

#include <cstdint>

namespace minigames::fishinggame {

inline constexpr uint16_t gfxFishingHook = 212;         // hook and bait, 8 x 8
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
inline constexpr uint16_t gfxFishingThoughtBubble = 187;     // 32 x 32, six frames opening
inline constexpr uint16_t gfxFishingRipple = 200;            // 8 x 8
inline constexpr uint16_t gfxFishingDisplayBox = 201;        // 64 x 64
inline constexpr uint16_t gfxFishingCardBody = 204;          // the body's 13 distinct 16 x 16 cells, the card palette (67)
inline constexpr uint16_t gfxFishingCardEdge = 205;          // three 8 x 16 pieces
inline constexpr uint16_t gfxFishingBannerA = 206;           // 64 x 32, the plaque's end
inline constexpr uint16_t gfxFishingBannerB = 207;           // 8 x 16, the middle's top (0) and bottom (1)
inline constexpr uint16_t gfxFishingBannerD = 208;           // 32 x 16, a ribbon tail
inline constexpr uint16_t gfxFishingBannerE = 209;           // 16 x 16, the ribbon's fold
inline constexpr uint16_t gfxFishingNiceCatchColours = 210;  // palette 45's colours
inline constexpr uint16_t gfxFishingRainbowColours = 211;    // palette 117's colours

// The band behind the new-species banner (a background picture).
inline constexpr uint16_t bgFishingBanner = 98;

}  // namespace minigames::fishinggame
