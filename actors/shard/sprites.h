// Writing one sprite entry of the frame (the shard kinds, the counter and the
// altars draw this way): shape and size as a sprite size code, a screen
// position, tiles, priority, palette bank and flips.
#pragma once

#include <cstdint>

#include "drune/objs.h"
#include "korri/kit/oam.h"

namespace actors::shard::sprites {

// Size codes (shape x 4 + size).
inline constexpr uint16_t k8x8 = 0;
inline constexpr uint16_t k16x16 = 1;
inline constexpr uint16_t k32x32 = 2;
inline constexpr uint16_t k16x8 = 4;
inline constexpr uint16_t k32x64 = 11;

inline constexpr uint32_t kHFlip = 1u << 12;
inline constexpr uint32_t kVFlip = 1u << 13;

inline uint32_t attr0For(uint16_t sizeCode, int32_t y) {
    return static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (sizeCode >> 2 & 3u) << 14;
}
inline uint32_t attr1For(uint16_t sizeCode, int32_t x, uint32_t flips = 0) {
    return static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (sizeCode & 3u) << 14 | flips;
}
inline uint32_t attr2For(int32_t tile, uint32_t priority, int bank) {
    return (static_cast<uint32_t>(tile) & 0x7FF) | (priority & 3) << 11 | (static_cast<uint32_t>(bank) & 31) << 16;
}

// Takes one entry and writes it; false (nothing written) when none is left.
inline bool put(uint16_t sizeCode, int32_t x, int32_t y, int32_t tile, uint32_t priority, int bank,
                uint32_t flips = 0) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = attr0For(sizeCode, y);
    e.attr1 = attr1For(sizeCode, x, flips);
    e.attr2 = attr2For(tile, priority, bank);
    return true;
}

}  // namespace actors::shard::sprites
