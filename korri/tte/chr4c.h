// Glyph renderer and eraser for column-major 4-bit tile surfaces.
#pragma once

// Draws glyph gid of the current font at the cursor: cell pixel 1 takes the
// ink, 2 the shadow, other non-zero values are written as they are, 0 leaves
// the surface alone. Only the glyph's width and the font's line height are
// drawn, clipped to the surface.
void chr4c_drawg_b4cts(unsigned gid);

// Fills the rectangle with the paper colour.
void chr4c_erase(int left, int top, int right, int bottom);
