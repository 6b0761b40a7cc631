// The small steps of motion that the submarine, its crew and its bombs share.
#pragma once

#include <algorithm>
#include <cstdint>

namespace actors::mamacuda::motion {

// v moved by `step` towards `goal`, never past it.
constexpr int32_t towards(int32_t v, int32_t goal, int32_t step) {
    return v < goal ? std::min(v + step, goal) : std::max(v - step, goal);
}

constexpr int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace actors::mamacuda::motion
