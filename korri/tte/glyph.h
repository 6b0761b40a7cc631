// Glyph lookup shared by the writers: code to glyph index, glyph width.
#pragma once

#include "korri/tte/context.h"

inline constexpr unsigned kNoGlyph = 0xFFFFFFFFu;

// The glyph index of a character code in the context's font (through its
// lookup table), or kNoGlyph when the font has no such glyph.
inline unsigned tte_glyph_index(const TTC* tc, unsigned code) {
    const TFont* font = tc->font;
    if (!font || code < font->charOffset) return kNoGlyph;
    unsigned gid = code - font->charOffset;
    if (gid >= font->charCount) return kNoGlyph;
    if (tc->charLut) gid = tc->charLut[gid];
    return gid < font->charCount ? gid : kNoGlyph;
}

inline int tte_glyph_width(const TFont* font, unsigned gid) {
    if (!font || gid >= font->charCount) return 0;
    return font->widths ? font->widths[gid] : font->charW;
}
