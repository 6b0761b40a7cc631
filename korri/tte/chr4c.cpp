/*
 * Draws 4-bit glyph cells at the current context's cursor onto a column-major tile surface, and
 * erases rectangles with the paper colour. The drawer first counts the inked pixels that miss the
 * surface, then clips the cell and merges each remaining pixel into its half of a byte. It leaves
 * the cursor alone; advancing it is the caller's work.
 */
#include "korri/tte/chr4c.h"

#include <algorithm>

#include "korri/tte/context.h"
#include "korri/tte/glyph.h"
#include "korri/tte/observer.h"

uint32_t chr4c_lost_pixels = 0;

namespace {

// The glyph's ink and shadow pixels that lie off the surface.
uint32_t lostPixels(const TSurface& dst, const uint8_t* cell, int rowBytes, int x0, int y0, int w, int h) {
    // A glyph wholly on the surface loses nothing, which spares the usual case the pixel scan.
    if (x0 >= 0 && y0 >= 0 && x0 + w <= dst.width && y0 + h <= dst.height) return 0;
    uint32_t lost = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t pair = cell[y * rowBytes + (x >> 1)];
            const int sx = x0 + x, sy = y0 + y;
            lost += ((x & 1) ? (pair >> 4) : (pair & 15)) != 0 && (sx < 0 || sy < 0 || sx >= dst.width || sy >= dst.height);
        }
    return lost;
}

}  // namespace

void chr4c_drawg_b4cts(unsigned gid) {
    const TTC* tc = gp_tte_context;
    const TFont* font = tc->font;
    const TSurface& dst = tc->dst;
    if (!font || !font->data || font->bpp != 4 || gid >= font->charCount || !dst.data) return;
    const auto* cell = static_cast<const uint8_t*>(font->data) + gid * font->cellSize;
    const int w = std::min<int>(tte_glyph_width(font, gid), font->cellW);
    const int h = std::min<int>(font->charH, font->cellH);
    const int rowBytes = font->cellW / 2;
    const int x0 = tc->cursorX;
    const int y0 = tc->cursorY;
    chr4c_lost_pixels += lostPixels(dst, cell, rowBytes, x0, y0, w, h);
    void (*const inked)(const uint8_t*, int, int, unsigned, bool) = tte_observer ? tte_observer->ink : nullptr;
    // Clip the cell to the surface once.
    const int xBegin = std::max(0, -x0), xEnd = std::min(w, dst.width - x0);
    // With y0 = -3 drawing starts at cell row 3, so sy is never negative.
    const int yBegin = std::max(0, -y0), yEnd = std::min(h, dst.height - y0);
    const unsigned ink = tc->cattr[TTE_INK] & 15, shadow = tc->cattr[TTE_SHADOW] & 15;
    for (int y = yBegin; y < yEnd; ++y) {
        const uint8_t* src = cell + y * rowBytes;
        const int sy = y0 + y;
        // Tiles are 32 bytes, 4 per row. On a surface 16 high (pitch 64), pixel (13, 10) lies at
        // 32 + 8 here, plus 64 + 2 for the column: byte 106, high half.
        uint8_t* rowBase = dst.data + (sy >> 3) * 32 + (sy & 7) * 4;
        for (int x = xBegin; x < xEnd; ++x) {
            const uint8_t pair = src[x >> 1];
            const unsigned px = (x & 1) ? (pair >> 4) : (pair & 15);
            if (!px) continue;
            // Only values 1 and 2 are remapped. Ink and shadow were masked to 4 bits above, so the
            // shift below cannot spill into the other pixel.
            const unsigned colour = px == 1 ? ink : px == 2 ? shadow : px;
            const int sx = x0 + x;
            uint8_t* p = rowBase + static_cast<uint32_t>(sx >> 3) * dst.pitch + ((sx & 7) >> 1);
            if (inked) inked(p, sx, sy, colour, px == 2);
            *p = (sx & 1) ? static_cast<uint8_t>((*p & 0x0F) | colour << 4) : static_cast<uint8_t>((*p & 0xF0) | colour);
        }
    }
}

void chr4c_erase(int left, int top, int right, int bottom) {
    const TTC* tc = gp_tte_context;
    chr4c_rect(&tc->dst, left, top, right, bottom, tc->cattr[TTE_PAPER]);
}
