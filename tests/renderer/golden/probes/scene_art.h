// The art of the probe scenes, shared by the probe modules (which draw it)
// and the golden tests (which work out the expected pixels from it).
#pragma once

#include <cstdint>

namespace art {

constexpr uint16_t rgb5(int r, int g, int b) { return static_cast<uint16_t>(r | (g << 5) | (b << 10)); }

// Background colours.
inline constexpr uint16_t kBackdrop = rgb5(4, 6, 10);    // deep blue-grey
inline constexpr uint16_t kBackdropTeal = rgb5(6, 12, 20);
inline constexpr uint16_t kRed = rgb5(28, 6, 4);
inline constexpr uint16_t kGreen = rgb5(6, 24, 8);
inline constexpr uint16_t kBlue = rgb5(6, 10, 28);
inline constexpr uint16_t kYellow = rgb5(30, 26, 6);
inline constexpr uint16_t kDark = rgb5(3, 3, 5);
inline constexpr uint16_t kPurple = rgb5(18, 8, 24);
inline constexpr uint16_t kWhite = rgb5(31, 31, 31);
inline constexpr uint16_t kOrange = rgb5(31, 16, 2);
inline constexpr uint16_t kCyan = rgb5(4, 26, 28);

// Palette bank 0 and 1 of the quadrant tile (entries 1..3 of each bank).
inline constexpr uint16_t kQuadBank0[4] = {0, kRed, kGreen, kBlue};
inline constexpr uint16_t kQuadBank1[4] = {0, kYellow, kCyan, kPurple};

// The quadrant tile: top-left 1, top-right 2, bottom-left 3, bottom-right clear.
constexpr int quadrant(int x, int y) { return y < 4 ? (x < 4 ? 1 : 2) : (x < 4 ? 3 : 0); }

// Map of the quadrant scenes: tile 1 everywhere, flips by column (bit 0
// horizontal, bit 1 vertical), palette bank by row.
constexpr uint16_t quadrantEntry(int column, int row) {
    return static_cast<uint16_t>(1 | ((column & 1) << 10) | (((column >> 1) & 1) << 11) | ((row & 1) << 12));
}
// Pixel value (0..3) and bank of the quadrant map at map pixel (mx, my).
constexpr int quadrantMapPixel(int mx, int my) {
    const int column = mx / 8 % 32, px = mx % 8, py = my % 8;
    const int sx = (column & 1) ? 7 - px : px;
    const int sy = ((column >> 1) & 1) ? 7 - py : py;
    return quadrant(sx, sy);
}
constexpr int quadrantMapBank(int my) { return my / 8 % 2; }

// A 16 x 16 sprite: a round body with eyes and a nose pointing right, so that
// flips show. 0 clear, 1 body, 2 eyes and nose, 3 rim.
constexpr int face(int x, int y) {
    const int dx = 2 * x - 15, dy = 2 * y - 15;
    const int d = dx * dx + dy * dy;
    if ((x == 5 || x == 10) && (y == 5 || y == 6)) return 2;
    if (y == 9 && (x == 13 || x == 14)) return 2;
    if (d < 144) return 1;
    if (d < 225) return 3;
    return 0;
}
inline constexpr uint16_t kFaceColours[4] = {0, kOrange, kDark, kYellow};

// A 32 x 32 sprite of four coloured quarters with a clear 2-pixel frame hole
// in the middle, so that priorities behind it show.
constexpr int quarters(int x, int y) {
    if (x >= 14 && x < 18 && y >= 14 && y < 18) return 0;
    return 4 + (x >= 16) + 2 * (y >= 16);
}
inline constexpr uint16_t kQuarterColours[8] = {0, 0, 0, 0, kRed, kGreen, kBlue, kYellow};

// A 32 x 32 frame: a 2-pixel border, clear inside.
constexpr int frame(int x, int y) { return (x < 2 || x >= 30 || y < 2 || y >= 30) ? 5 : 0; }

}  // namespace art
