// Text form of 24.8 fixed-point numbers.
#pragma once

#include <cstdint>
#include <string>

namespace korri::math {
// value / 256 in the shortest decimal form that reads back exactly (384 -> "1.5").
std::string toString(int32_t fixedValue);
}  // namespace korri::math
