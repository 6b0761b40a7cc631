// Sprite attribute entries and affine matrices as this block lays them out:
// 32-bit words with the handheld attribute in the low half and y (attr0) or
// x (attr1) in the high half, then a fill word that carries the matrices.
#pragma once

#include <cstdint>

struct OBJ_ATTR {
    uint32_t attr0;
    uint32_t attr1;
    uint32_t attr2;
    int32_t fill;
    bool operator==(const OBJ_ATTR&) const = default;
};

// Matrix m sits in the fill words of entries 4m .. 4m + 3.
struct OBJ_AFFINE {
    uint32_t fill0[3];
    int32_t pa;
    uint32_t fill1[3];
    int32_t pb;
    uint32_t fill2[3];
    int32_t pc;
    uint32_t fill3[3];
    int32_t pd;
};

static_assert(sizeof(OBJ_ATTR) == 16);
static_assert(sizeof(OBJ_AFFINE) == 64);

inline constexpr uint32_t ATTR0_HIDE = 0x200;

namespace korri::kit {
// The block's sprite table: 256 entries, and the same memory as 64 matrices.
OBJ_ATTR* oamMem();
OBJ_AFFINE* affineMem();
}  // namespace korri::kit
