#include "korri/tte/chr4c.h"

#include "korri/tte/context.h"
#include "korri/tte/glyph.h"

void chr4c_drawg_b4cts(unsigned gid) {
    const TTC* tc = gp_tte_context;
    const TFont* font = tc->font;
    if (!font || !font->data || font->bpp != 4 || gid >= font->charCount) return;
    const auto* cell = static_cast<const uint8_t*>(font->data) + gid * font->cellSize;
    const int w = tte_glyph_width(font, gid) < font->cellW ? tte_glyph_width(font, gid) : font->cellW;
    const int h = font->charH < font->cellH ? font->charH : font->cellH;
    const int rowBytes = font->cellW / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t pair = cell[y * rowBytes + x / 2];
            const unsigned px = (x & 1) ? (pair >> 4) : (pair & 15);
            if (!px) continue;
            const unsigned colour = px == 1 ? tc->cattr[TTE_INK] : px == 2 ? tc->cattr[TTE_SHADOW] : px;
            chr4c_plot(&tc->dst, tc->cursorX + x, tc->cursorY + y, colour);
        }
    }
}

void chr4c_erase(int left, int top, int right, int bottom) {
    const TTC* tc = gp_tte_context;
    chr4c_rect(&tc->dst, left, top, right, bottom, tc->cattr[TTE_PAPER]);
}
