// The visuals' 32-bit arithmetic: products and sums wrap modulo 2^32 as the
// handheld's registers do (never undefined), and "(unsigned)" products are
// shifted as unsigned numbers.
#pragma once

#include <cstdint>

namespace systems::visuals {

inline int32_t mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// (a * b) >> shift with the product taken modulo 2^32 as an unsigned number.
inline int32_t mulShiftUnsigned(int32_t a, int32_t b, int shift) {
    return static_cast<int32_t>((static_cast<uint32_t>(a) * static_cast<uint32_t>(b)) >> shift);
}

}  // namespace systems::visuals
