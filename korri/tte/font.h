// A bitmap font of the text engine: fixed-size glyph cells, optional widths.
#pragma once

#include <cstdint>

// Glyph cells are stored one after the other, cellSize bytes each, rows of
// cellW pixels from the top; at 4 bits per pixel the left pixel of a pair
// sits in the low nibble. Pixel 0 is clear, 1 ink, 2 shadow; any other value
// is written as the colour index it is.
struct TFont {
    const void* data;        // glyph cells
    const uint8_t* widths;   // per-glyph advance, or null for charW
    uint16_t charOffset;     // glyph code of the first cell
    uint16_t charCount;      // number of cells
    uint8_t charW;           // advance when there is no width table
    uint8_t charH;           // line height
    uint8_t cellW;
    uint8_t cellH;
    uint16_t cellSize;       // bytes per cell
    uint8_t bpp;
};
