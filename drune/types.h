// Points, bodies and the two box tests of the engine.
#pragma once

#include <cstdint>

namespace drune::types {

// 24.8 fixed-point point (Vec2f) or whole-pixel point (Vec2i).
struct Vec2i {
    int32_t x;
    int32_t y;
    bool operator==(const Vec2i&) const = default;
};
using Vec2f = Vec2i;

// Top-left corner in 24.8, size in whole pixels.
struct Body {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
    bool operator==(const Body&) const = default;
};

// Whether the segment p0-p1 touches the box, edges included.
bool collide(Vec2f p0, Vec2f p1, const Body& box);
// The push (24.8) that moves a out of b along the axis of smaller overlap.
Vec2i getSeparation(const Body& a, const Body& b);

}  // namespace drune::types
