// The warning pointer held at the edge of the screen for a threat that is
// off it: drawn where the threat's centre, clamped to the screen's inner
// frame, would be; it grows while the threat is up to 16 pixels beyond the
// frame and shrinks to nothing by 80 pixels beyond it.
#pragma once

#include <cstdint>

#include "actors/prop.h"

namespace actors::edgepointer {

// The pointer's scale (256 = full size) for a threat centred at screen
// (cx, cy), pixels; 0 when it is not shown.
int32_t scaleAt(int32_t cx, int32_t cy);

// Draws the pointer (the affine 32 x 32 sprite `words`) for a threat
// centred at screen (cx, cy) that lies outside the inner frame, when its
// scale is above 0 and an affine matrix and a sprite entry are left.
void draw(const prop::SpriteWords& words, int32_t cx, int32_t cy);

}  // namespace actors::edgepointer
