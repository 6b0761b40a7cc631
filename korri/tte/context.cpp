/*
 * Holds the text engine's current context and the setters that change it. The pointer starts at a
 * built-in fallback, and setting null returns to it, so the setters write without a check.
 * Positions, margins and spacing are narrowed to 16 bits. Choose the context before calling
 * tte_init_base() or the setters, as they act on whichever is current.
 */
#include "korri/tte/context.h"

namespace {
TTC gFallback;
}

TTC* gp_tte_context = &gFallback;

void tte_set_context(TTC* tc) { gp_tte_context = tc ? tc : &gFallback; }

TTC* tte_get_context() { return gp_tte_context; }

void tte_init_base(const TFont* font, fnDrawg drawProc, fnErase eraseProc) {
    TTC* tc = gp_tte_context;
    // Saved because the reset below clears the whole context, including the surface.
    const TSurface dst = tc->dst;
    *tc = TTC{};
    tc->dst = dst;
    tc->font = font;
    tc->drawgProc = drawProc;
    tc->eraseProc = eraseProc;
    // A surface with either side zero counts as none, and the margins take the screen size.
    const bool hasSurface = dst.width && dst.height;
    tc->marginRight = static_cast<int16_t>(hasSurface ? dst.width : 320);
    tc->marginBottom = static_cast<int16_t>(hasSurface ? dst.height : 180);
}

void tte_set_pos(int x, int y) {
    gp_tte_context->cursorX = static_cast<int16_t>(x);
    gp_tte_context->cursorY = static_cast<int16_t>(y);
}

void tte_set_margins(int left, int top, int right, int bottom) {
    TTC* tc = gp_tte_context;
    tc->marginLeft = static_cast<int16_t>(left);
    tc->marginTop = static_cast<int16_t>(top);
    tc->marginRight = static_cast<int16_t>(right);
    tc->marginBottom = static_cast<int16_t>(bottom);
}

void tte_set_font(const TFont* font) { gp_tte_context->font = font; }
void tte_set_ink(unsigned colour) { gp_tte_context->cattr[TTE_INK] = static_cast<uint16_t>(colour); }
void tte_set_shadow(unsigned colour) { gp_tte_context->cattr[TTE_SHADOW] = static_cast<uint16_t>(colour); }
void tte_set_paper(unsigned colour) { gp_tte_context->cattr[TTE_PAPER] = static_cast<uint16_t>(colour); }
void tte_set_line_spacing(int pixels) { gp_tte_context->lineSpacing = static_cast<int16_t>(pixels); }

// Without a font only the extra spacing remains; a negative spacing brings lines closer together.
int tte_line_advance(const TTC* tc) {
    return static_cast<int16_t>((tc->font ? tc->font->charH : 0) + tc->lineSpacing);
}
