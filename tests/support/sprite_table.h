// The sprite entries a frame wrote, read back from the sprite table in the
// order they were taken (the top of the table first), with their fields
// decoded: what the drawing tests compare.
#pragma once

#include <cstdint>
#include <vector>

#include "drune/objs.h"
#include "korri/kit/oam.h"

namespace test {

struct Sprite {
    int32_t x, y;    // screen pixels
    int32_t tile;    // first tile
    int32_t bank;    // palette bank
    int32_t priority;
    bool hflip, vflip;
    bool affine;
    int32_t matrix;  // affine matrix (affine entries only)
    uint32_t attr0, attr1, attr2;
};

inline Sprite decode(const OBJ_ATTR& e) {
    const bool affine = e.attr0 & 0x100;
    return {.x = static_cast<int16_t>(e.attr1 >> 16),
            .y = static_cast<int16_t>(e.attr0 >> 16),
            .tile = static_cast<int32_t>(e.attr2 & 0x7FF),
            .bank = static_cast<int32_t>(e.attr2 >> 16 & 31),
            .priority = static_cast<int32_t>(e.attr2 >> 11 & 3),
            .hflip = !affine && (e.attr1 & 0x1000),
            .vflip = !affine && (e.attr1 & 0x2000),
            .affine = affine,
            .matrix = affine ? static_cast<int32_t>(e.attr1 >> 8 & 63) : -1,
            .attr0 = e.attr0,
            .attr1 = e.attr1,
            .attr2 = e.attr2};
}

// The entries taken since the sprite allocator was last reset (call before
// drune::objs::oamUpdate, or use drawnLastFrame after it).
inline std::vector<Sprite> drawnSoFar() {
    std::vector<Sprite> out;
    for (int64_t i = drune::objs::kObjCount - 1; i >= drune::objs::objNum; --i)
        out.push_back(decode(korri::kit::oamMem()[i]));
    return out;
}

// The entries the last finished frame wrote (after drune::objs::oamUpdate).
inline std::vector<Sprite> drawnLastFrame() {
    std::vector<Sprite> out;
    for (int64_t i = drune::objs::kObjCount - 1; i >= drune::objs::objNumPrev; --i)
        out.push_back(decode(korri::kit::oamMem()[i]));
    return out;
}

}  // namespace test
