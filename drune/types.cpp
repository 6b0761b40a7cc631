/*
 * Tests a segment against a box and finds the shortest push that parts two overlapping boxes.
 * Positions are 24.8 and sizes whole pixels, so sizes are scaled by 256, or by 128 for a half,
 * before they meet.
 */
#include "drune/types.h"

#include <algorithm>
#include <cstdlib>

namespace drune::types {

namespace {
bool inUnit(int64_t v) { return v >= 0 && v <= 256; }
}  // namespace

// Products are taken in 64 bits; inside the 32-bit range the results are
// those of the 32-bit arithmetic, beyond it they no longer wrap.
bool collide(Vec2f p0, Vec2f p1, const Body& box) {
    const int64_t x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t W = int64_t{box.w} * 256, H = int64_t{box.h} * 256;
    const int64_t left = box.x, top = box.y, right = left + W, bottom = top + H;

    if (dx == 0) return left <= x0 && x0 <= right && std::max(y0, y1) >= top && std::min(y0, y1) <= bottom;
    if (dy == 0) return top <= y0 && y0 <= bottom && std::max(x0, x1) >= left && std::min(x0, x1) <= right;

    // s is the place along the segment and u the place along the edge, both in 256ths. A segment
    // falling 2560 from y0 meets an edge 1280 below it at s = 128, halfway.
    for (int64_t e : {top, bottom}) {
        const int64_t d = (-W * dy) >> 16;
        if (d == 0) continue;
        const int64_t s = (((y0 - e) * W) >> 8) / d;
        const int64_t u = ((((y0 - e) * dx) >> 8) - ((dy * (x0 - left)) >> 8)) / d;
        if (inUnit(s) && inUnit(u)) return true;
    }
    const int64_t p = dx * H;
    // These values shift down to 0 and would make the divisor below zero.
    if (p >= 0 && p <= 0xFFFF) return false;
    const int64_t d = p >> 16;
    for (int64_t e : {left, right}) {
        const int64_t s = (((x0 - e) * -H) >> 8) / d;
        const int64_t u = ((((y0 - top) * dx) >> 8) - (((x0 - e) * dy) >> 8)) / d;
        if (inUnit(s) && inUnit(u)) return true;
    }
    return false;
}

// Boxes that merely touch get no push, and equal overlaps are resolved vertically. For two 16 by
// 16 boxes level with each other, a lying 12 pixels to the left, the result is {-1024, 0}.
Vec2i getSeparation(const Body& a, const Body& b) {
    const int64_t dcx = (int64_t{a.x} + int64_t{a.w} * 128) - (int64_t{b.x} + int64_t{b.w} * 128);
    const int64_t dcy = (int64_t{a.y} + int64_t{a.h} * 128) - (int64_t{b.y} + int64_t{b.h} * 128);
    const int64_t sw = (int64_t{a.w} + b.w) * 128;
    const int64_t sh = (int64_t{a.h} + b.h) * 128;
    if (std::llabs(dcx) >= sw || std::llabs(dcy) >= sh) return {0, 0};
    const int64_t ox = sw - std::llabs(dcx);
    const int64_t oy = sh - std::llabs(dcy);
    if (ox >= oy) return {0, static_cast<int32_t>(dcy < 0 ? -oy : oy)};
    return {static_cast<int32_t>(dcx < 0 ? -ox : ox), 0};
}

}  // namespace drune::types
