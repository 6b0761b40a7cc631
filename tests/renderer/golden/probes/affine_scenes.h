// Numbers and art of the affine and bitmap scenes, shared with their tests.
#pragma once

#include <cstdint>

#include "tests/renderer/golden/probes/scene_art.h"

namespace affine {

// Affine map art: 8-bit tiles 1..4 solid with a dark top-left pixel, tile 5
// white (the map's first tile, marking the origin); colours 1..6.
inline constexpr uint16_t kColours[7] = {0, art::kRed, art::kGreen, art::kBlue, art::kYellow, art::kWhite, art::kDark};
constexpr int tilePixel(int tile, int x, int y) {
    if (tile == 0) return 0;
    if (x == 0 && y == 0) return 6;
    return tile;
}
// Tile of map cell (cx, cy); clear cells where clearCells is set.
constexpr int mapTile(int cx, int cy, bool clearCells) {
    if (cx == 0 && cy == 0) return 5;
    if (clearCells && (cx / 2 + cy / 2) % 2) return 0;
    return 1 + (cx + cy) % 4;
}

// Origins (20.8) and matrices (8.8) of the scenes.
inline constexpr int32_t kNoWrapX = -256, kNoWrapY = 0;
struct Transform {
    int32_t x0, y0;
    int16_t pa, pb, pc, pd;
};
inline constexpr Transform kIdentityAtMinus256 = {-256, 0, 256, 0, 0, 256};
// About 30 degrees, scaled by 1.25: pa = cos/s, pb = -sin/s, pc = sin/s, pd = cos/s.
inline constexpr Transform kRotated = {40 << 8, -30 << 8, 177, -102, 102, 177};
inline constexpr Transform kMosaicTransform = {-8 << 8, -8 << 8, 256, 0, 0, 256};
inline constexpr int kMosaicSplitLine = 90;
inline constexpr uint16_t kMosaicTop = 0x0012;     // 3 wide (field 2), 2 high
inline constexpr uint16_t kMosaicBottom = 0x0011;  // field 1: no horizontal mosaic on affine layers

// Bitmap colours.
constexpr uint16_t mode3Colour(int x, int y) { return art::rgb5(x * 31 / 319, y * 31 / 179, 12); }
constexpr int mode4Frame0(int x, int y) { return (x / 16 + y / 16) % 2 ? 1 : 2; }
constexpr int mode4Frame1(int x, int y) {
    if (x >= 100 && x < 140 && y >= 60 && y < 100) return 0;
    return 3 + (x / 20) % 4;
}
inline constexpr uint16_t kMode4Colours[7] = {0, art::kRed, art::kGreen, art::kBlue, art::kYellow, art::kCyan, art::kPurple};
constexpr uint16_t mode5Colour(int x, int y) { return art::rgb5(31 - x * 31 / 159, y * 31 / 127, 20); }
inline constexpr int kMode5Brightness = 4;

// Sprites in bitmap mode: tiles below 512 belong to the bitmap and are refused.
inline constexpr int kLowTileX = 40, kHighTileX = 60, kTileSpriteY = 40;

}  // namespace affine
