// The game's two fonts, generated from content/text at build time.
#pragma once

#include <cstdint>

#include "korri/tte/font.h"

// 16 x 12 cells, line height 12.
extern const TFont DialogueFont;
extern const uint8_t DialogueWidths[];
// 8 x 7 cells, line height 7.
extern const TFont SmallFont;
extern const uint8_t SmallWidths[];
