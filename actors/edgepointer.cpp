/*
 * Draws a pointer at the screen's edge for a centre outside the inner frame, with scaleAt giving
 * its size from the distance and draw clamping its place.
 */
#include "actors/edgepointer.h"

#include <algorithm>
#include <cstdlib>

#include "drune/objs.h"
#include "korri/kit/oam.h"

namespace actors::edgepointer {

namespace {

constexpr int32_t kHalf = 16;  // the pointer is 32 x 32
constexpr int32_t kRight = 320 - 2 * kHalf, kBottom = 180 - 2 * kHalf;

}  // namespace

int32_t scaleAt(int32_t cx, int32_t cy) {
    const int32_t px = std::clamp(cx, kHalf, kRight + kHalf), py = std::clamp(cy, kHalf, kBottom + kHalf);
    const int32_t d = std::abs(cx - px) + std::abs(cy - py);
    // The distance adds both axes: 8 px right and 8 px below make 16, scale 256. 15 gives 240, and
    // 80 or more gives 0.
    return d <= 15 ? 16 * d : 4 * (64 - std::min(d - 16, 64));
}

void draw(const prop::SpriteWords& words, int32_t cx, int32_t cy) {
    const int32_t x = cx - kHalf, y = cy - kHalf;
    if (x >= 0 && x <= kRight && y >= 0 && y <= kBottom) return;
    const int32_t s = scaleAt(cx, cy);
    if (s < 1 || drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum <= 0) return;
    const int64_t m = drune::objs::objAffAlloc();
    OBJ_AFFINE& aff = korri::kit::affineMem()[m];
    // The matrix takes the inverse scale, so s = 128 gives 512 for half size; the test above rules
    // out dividing by zero.
    aff.pa = aff.pd = 65536 / s;
    aff.pb = aff.pc = 0;
    prop::SpriteWords w = words;
    w.attr1 = (w.attr1 & ~ATTR1_MATRIX_MASK) | static_cast<uint32_t>(m) << ATTR1_MATRIX_SHIFT;
    prop::putSprite(w, std::clamp(x, 0, kRight), std::clamp(y, 0, kBottom));
}

}  // namespace actors::edgepointer
