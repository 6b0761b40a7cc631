// Glyph renderer and eraser for column-major 4-bit tile surfaces.
#pragma once

#include <cstdint>

// Draws glyph gid of the current font at the cursor: cell pixel 1 takes the
// ink, 2 the shadow, other non-zero values are written as they are, 0 leaves
// the surface alone. Only the glyph's width and the font's line height are
// drawn, clipped to the surface.
void chr4c_drawg_b4cts(unsigned gid);

// Pixels of drawn glyphs that fell off their surface and so were never shown
// (a text that does not fit where it is written). It only counts; whoever
// wants to know resets it first.
extern uint32_t chr4c_lost_pixels;

// Fills the rectangle with the paper colour.
void chr4c_erase(int left, int top, int right, int bottom);
