/*
 * Turns a velocity into one of eight directions and writes it into a sprite entry's attribute
 * bits; the velocity overload of orient chains both steps.
 */
#include "vecutils.h"

namespace vecutils {

namespace {
constexpr uint32_t kObjModeMask = 0x300;    // attr0 bits 8..9
constexpr uint32_t kObjAffine = 0x100;
constexpr uint32_t kHFlip = 0x1000;         // attr1 bit 12
constexpr uint32_t kMatrixMask = 0x3F00;    // attr1 bits 8..13
// Slots 0 and 4 are never read, because orient returns early for right and left.
constexpr uint32_t kMatrixOf[8] = {0, 63, 62, 61, 0, 60, 59, 58};
constexpr int32_t kThreshold = 512;
}  // namespace

void orient(OBJ_ATTR& entry, int64_t direction) {
    if (direction < 0 || direction > 7) return;
    if (direction == 0 || direction == 4) {
        entry.attr0 &= ~kObjModeMask;
        entry.attr1 = direction == 0 ? entry.attr1 & ~kHFlip : entry.attr1 | kHFlip;
        return;
    }
    // Matrix bits include the flip bit, so both are replaced together: direction 1 stores 63 as
    // 0x3F00.
    entry.attr0 = (entry.attr0 & ~kObjModeMask) | kObjAffine;
    entry.attr1 = (entry.attr1 & ~kMatrixMask) | kMatrixOf[direction] << 8;
}

int64_t directionOf(drune::types::Vec2f v) {
    // Strict comparisons: exactly 512 counts as no movement, and a velocity within the threshold
    // on both axes yields 0, right.
    const bool down = v.y > kThreshold, up = v.y < -kThreshold;
    if (v.x > kThreshold) return down ? 7 : up ? 1 : 0;
    if (v.x < -kThreshold) return down ? 5 : up ? 3 : 4;
    return down ? 6 : up ? 2 : 0;
}

void orient(OBJ_ATTR& entry, drune::types::Vec2f velocity) { orient(entry, directionOf(velocity)); }

}  // namespace vecutils
