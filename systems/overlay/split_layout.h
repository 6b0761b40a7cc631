// Two parts of one background at once: above upperBgBottom background 0
// scrolls to upperBgPoint, from lowerBgTop on to lowerBgPoint, and the lines
// between repeat one background row.
#pragma once

#include <cstdint>

namespace systems::overlay::split_layout {

struct BgPoint {
    int16_t x;
    int16_t y;
};

extern int64_t upperBgBottom;
extern int64_t lowerBgTop;
extern BgPoint upperBgPoint;
extern BgPoint lowerBgPoint;

// Horizontal-blank handler: sets background 0's scroll for the next line.
void hblank();

}  // namespace systems::overlay::split_layout
