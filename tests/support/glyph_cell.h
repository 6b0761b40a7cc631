// A glyph of one of the game's fonts as the tests that read pictures see
// it: its cell's pixels and its advance.
#pragma once

#include <cstdint>
#include <cstring>

#include "korri/tte/font.h"

namespace test {

// The glyph of the character code in the font: its pixels into cell (16 x
// 16, row by row: 0 clear, 1 ink, 2 shadow); returns its advance (0: the
// font has no glyph for it).
inline int32_t glyphCell(const TFont& f, int32_t code, uint8_t* cell) {
    std::memset(cell, 0, 16 * 16);
    if (code < f.charOffset || code >= f.charOffset + f.charCount) return 0;
    const unsigned gid = static_cast<unsigned>(code - f.charOffset);
    const auto* data = static_cast<const uint8_t*>(f.data) + gid * f.cellSize;
    for (int y = 0; y < f.cellH && y < 16; ++y)
        for (int x = 0; x < f.cellW && x < 16; ++x) {
            const uint8_t pair = data[y * (f.cellW / 2) + x / 2];
            cell[y * 16 + x] = static_cast<uint8_t>((x & 1) ? pair >> 4 : pair & 15);
        }
    return f.widths ? f.widths[gid] : f.charW;
}

}  // namespace test
