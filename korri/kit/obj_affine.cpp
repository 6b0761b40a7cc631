/*
 * Builds the matrix from the turn and scale, then solves for the box position that puts the anchor
 * on the screen point. Shape, size and the double-size bit are read from the entry, so they must
 * be set before the call.
 */
#include "korri/kit/obj_affine.h"

#include "korri/kit/sin_lut.h"

namespace {

// Width and height of a sprite by shape (attr0 bits 14-15) and size (attr1 bits 14-15).
constexpr uint8_t kSizes[3][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
};

int64_t floorDiv(int64_t a, int64_t b) {
    // C++ division truncates toward zero; this rounds down instead, so -3 / 2 gives -2.
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void obj_rotscale_ex(OBJ_ATTR* obj, OBJ_AFFINE* aff, const AFF_SRC_EX* src) {
    // The shift by 4 takes the Q12 sine to 8.8, 4096 becoming 256.
    const int64_t sina = sin_lut[(src->alpha >> 7) & 511] >> 4;
    const int64_t cosa = sin_lut[((src->alpha >> 7) + 128) & 511] >> 4;
    aff->pa = static_cast<int32_t>((cosa * src->sx) >> 8);
    aff->pb = static_cast<int32_t>((-sina * src->sx) >> 8);
    aff->pc = static_cast<int32_t>((sina * src->sy) >> 8);
    aff->pd = static_cast<int32_t>((cosa * src->sy) >> 8);
    const unsigned shape = (obj->attr0 >> 14) & 3, size = (obj->attr1 >> 14) & 3;
    const int64_t w = shape < 3 ? kSizes[shape][size][0] : 8, h = shape < 3 ? kSizes[shape][size][1] : 8;
    const int64_t dbl = (obj->attr0 >> 9) & 1;
    // texture = P · (screen − box centre) + texture centre, solved for the
    // box centre with the anchor on both sides.
    const int64_t dx = src->tex_x - w * 128, dy = src->tex_y - h * 128;
    const int64_t det = int64_t{aff->pa} * aff->pd - int64_t{aff->pb} * aff->pc;
    int64_t ox = 0, oy = 0;
    // A zero scale has no inverse; the offset then stays 0 and the box centre lands on the screen
    // point.
    if (det != 0) {
        // The products and det both carry 16 fraction bits, so the quotient is whole pixels: a
        // 16x16 sprite at 1:1 with its anchor at 0, 0 gives -524288 / 65536 = -8.
        ox = floorDiv(int64_t{aff->pd} * dx - int64_t{aff->pb} * dy, det);
        oy = floorDiv(int64_t{aff->pa} * dy - int64_t{aff->pc} * dx, det);
    }
    const int64_t x = src->scr_x - ox - ((w << dbl) >> 1);
    const int64_t y = src->scr_y - oy - ((h << dbl) >> 1);
    obj->attr0 = static_cast<uint32_t>(y) << 16 | (obj->attr0 & 0xFFFF);
    obj->attr1 = static_cast<uint32_t>(x) << 16 | (obj->attr1 & 0xFFFF);
}
