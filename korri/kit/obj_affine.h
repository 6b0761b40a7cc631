// The kit's sprite affine set-up: a scale and a turn about an anchor, with
// the sprite placed so that the anchor's texture point lands on a screen
// point.
#pragma once

#include <cstdint>

#include "korri/kit/oam.h"

struct AFF_SRC_EX {
    int32_t tex_x;  // texture point of the anchor, 24.8 pixels from the texture's top-left
    int32_t tex_y;
    int16_t scr_x;  // where it lands on screen, pixels
    int16_t scr_y;
    int16_t sx;     // 8.8 texture steps a screen pixel (256 = 1:1, negative mirrors)
    int16_t sy;
    uint16_t alpha;  // turn, 0x10000 a full turn
};

// Writes the matrix (pa = cos·sx, pb = −sin·sx, pc = sin·sy, pd = cos·sy, in
// 8.8) and moves the entry (its size and double-size bit kept) so that the
// anchor lands on the screen point.
void obj_rotscale_ex(OBJ_ATTR* obj, OBJ_AFFINE* aff, const AFF_SRC_EX* src);
