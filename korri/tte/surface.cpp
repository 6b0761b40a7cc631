/*
 * Sets up tile surfaces and plots, reads and fills 4-bit pixels on them. Two pixels share a byte,
 * the even x in the low half, so single writes keep the other half. The chr4c functions step by
 * pitch from one tile column to the next, schr4r_rect() from one tile row to the next, so a
 * surface must be set up with the type that matches the functions used on it.
 */
#include "korri/tte/surface.h"

#include <algorithm>
#include <cstring>

void srf_init(TSurface* srf, SurfaceType type, void* data, unsigned width, unsigned height,
              unsigned bpp, uint16_t* palette) {
    srf->type = type;
    srf->data = static_cast<uint8_t*>(data);
    // Clearing the low three bits rounds down to whole tiles: 20 becomes 16. The pitch is taken
    // from the rounded size, so it stays a multiple of the 32-byte tile.
    srf->width = static_cast<uint16_t>(width & ~7u);
    srf->height = static_cast<uint16_t>(height & ~7u);
    srf->bpp = static_cast<uint8_t>(bpp);
    // Bytes from one tile column (chr4c) or tile row (chr4r) to the next.
    srf->pitch = type == SRF_CHR4R ? static_cast<uint32_t>(srf->width) * 4 : static_cast<uint32_t>(srf->height) * 4;
    srf->palSize = palette ? 16 : 0;
    srf->palData = palette;
}

namespace {

// Null for a point outside the surface or a surface without data; plotting and reading rely on
// this as their only bounds check.
uint8_t* pixelByte(const TSurface* srf, int x, int y) {
    if (!srf->data || x < 0 || y < 0 || x >= srf->width || y >= srf->height) return nullptr;
    return srf->data + static_cast<uint32_t>(x >> 3) * srf->pitch + (y >> 3) * 32 + (y & 7) * 4 + ((x & 7) >> 1);
}

}  // namespace

void chr4c_plot(const TSurface* srf, int x, int y, unsigned colour) {
    uint8_t* p = pixelByte(srf, x, y);
    if (!p) return;
    if (x & 1)
        *p = static_cast<uint8_t>((*p & 0x0F) | ((colour & 15) << 4));
    else
        *p = static_cast<uint8_t>((*p & 0xF0) | (colour & 15));
}

unsigned chr4c_get_pixel(const TSurface* srf, int x, int y) {
    const uint8_t* p = pixelByte(srf, x, y);
    if (!p) return 0;
    return (x & 1) ? (*p >> 4) : (*p & 15);
}

void chr4c_rect(const TSurface* srf, int left, int top, int right, int bottom, unsigned colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<int>(srf->width));
    bottom = std::min(bottom, static_cast<int>(srf->height));
    if (!srf->data || left >= right || top >= bottom) return;
    // Puts the colour in both halves of the byte: 5 becomes 0x55.
    const uint8_t pair = static_cast<uint8_t>((colour & 15) * 0x11);
    // Needs the full height and tile-aligned sides, as only then do the columns' bytes follow each
    // other without a gap.
    if (top == 0 && bottom == srf->height && (left & 7) == 0 && ((right & 7) == 0)) {
        // Whole columns of tiles are one run of bytes each.
        std::memset(srf->data + static_cast<uint32_t>(left >> 3) * srf->pitch, pair,
                    static_cast<size_t>((right - left) >> 3) * srf->pitch);
        return;
    }
    // Odd edge pixels one by one, the pairs between them a byte at a time.
    if (left & 1) {
        // A byte fill here would also overwrite the pixel to the left of the rectangle. From 3 to
        // 8, column 3 is plotted and the pairs at 4 and 6 are filled whole.
        for (int y = top; y < bottom; ++y) chr4c_plot(srf, left, y, colour);
        ++left;
    }
    if (right & 1) {
        for (int y = top; y < bottom; ++y) chr4c_plot(srf, right - 1, y, colour);
        --right;
    }
    // Both sides are even and clipped by now, so each byte belongs wholly to the rectangle and
    // pixelByte() cannot return null.
    for (int x = left; x < right; x += 2)
        for (int y = top; y < bottom; ++y) *pixelByte(srf, x, y) = pair;
}

void schr4r_rect(const TSurface* srf, int left, int top, int right, int bottom, unsigned colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<int>(srf->width));
    bottom = std::min(bottom, static_cast<int>(srf->height));
    if (!srf->data || left >= right || top >= bottom) return;
    const unsigned c = colour & 15;
    for (int y = top; y < bottom; ++y) {
        // In row-major order the pitch spans a row of tiles, and neighbouring tiles in it are 32
        // bytes apart.
        uint8_t* row = srf->data + static_cast<uint32_t>(y >> 3) * srf->pitch + (y & 7) * 4;
        for (int x = left; x < right; ++x) {
            uint8_t& b = row[(x >> 3) * 32 + ((x & 7) >> 1)];
            b = (x & 1) ? static_cast<uint8_t>((b & 0x0F) | c << 4) : static_cast<uint8_t>((b & 0xF0) | c);
        }
    }
}
