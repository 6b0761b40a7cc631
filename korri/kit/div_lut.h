// The kit's reciprocal table: entry i = 1/i in 16.16 fixed point.
#pragma once

#include <cstdint>

inline constexpr int kDivLutSize = 257;
extern int32_t div_lut[kDivLutSize];

namespace korri::kit {
// Entry 0 (no reciprocal) holds the largest value.
void initDivLut();
}  // namespace korri::kit
