// The kit's sine table: 512 steps per turn, amplitude 4096 (Q12).
#pragma once

#include <cstdint>

extern int16_t sin_lut[512];

namespace korri::kit {
void initSinLut();
// Sine and cosine of an angle in 0x10000 units per turn.
inline int32_t lu_sin(uint32_t angle) { return sin_lut[(angle >> 7) & 511]; }
inline int32_t lu_cos(uint32_t angle) { return sin_lut[((angle >> 7) + 128) & 511]; }
}  // namespace korri::kit
