// The small steps of motion that the submarine, its crew and its bombs share
// (a value stepped toward a goal is systems::player::approach).
#pragma once

#include <cstdint>

namespace actors::mamacuda::motion {

constexpr int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace actors::mamacuda::motion
