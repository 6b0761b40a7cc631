/*
 * Divides in double, which holds every 24.8 value exactly, so -64 becomes "-0.25".
 */
#include "korri/math.h"

#include <charconv>

namespace korri::math {
std::string toString(int32_t fixedValue) {
    char buffer[64];
    const double v = fixedValue / 256.0;
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}
}  // namespace korri::math
