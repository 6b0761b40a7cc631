// A text layer on a background for the front-end screens: a text context
// drawing into 4-bit tiles laid out column by column, its map entries, and
// centred writing of texts line by line.
#pragma once

#include <cstdint>

#include "korri/tte/context.h"

namespace scenes::textlayer {

// Points ctx at columns x rows tiles from `tiles` (column by column) with the
// font, ink 1 and shadow 2, margins the whole surface.
void init(TTC& ctx, uint8_t* tiles, int columns, int rows, const TFont* font);
// Map entries of a 32-wide screen block: column c, row r shows tile
// first + c * rows + r in the palette bank.
void map(uint16_t* screenBlock, int first, int columns, int rows, int bank);

// Writes text (lines split at line feeds, each copied into `line` of
// `capacity` bytes) centred on centreX, the first line's top at y, each next
// line one text height and the context's line spacing lower; right to left
// from centreX + width / 2 when rtl. Returns the y below the last line.
int writeCentred(TTC& ctx, const char* text, int centreX, int y, bool rtl, char* line, int capacity);

}  // namespace scenes::textlayer
