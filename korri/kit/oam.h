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

// An affine entry names its matrix (0..63) in attribute 1 bits 8-13, where a
// plain entry keeps its flips.
inline constexpr uint32_t ATTR1_MATRIX_SHIFT = 8;
inline constexpr uint32_t ATTR1_MATRIX_MASK = 0x3Fu << ATTR1_MATRIX_SHIFT;

namespace korri::kit {
// Points the entry at matrix m, replacing whatever those bits held.
constexpr void setObjMatrix(OBJ_ATTR& o, int m) {
    o.attr1 = (o.attr1 & ~ATTR1_MATRIX_MASK) | (static_cast<uint32_t>(m) << ATTR1_MATRIX_SHIFT & ATTR1_MATRIX_MASK);
}
// The block's sprite table: 256 entries, and the same memory as 64 matrices.
OBJ_ATTR* oamMem();
OBJ_AFFINE* affineMem();
}  // namespace korri::kit
