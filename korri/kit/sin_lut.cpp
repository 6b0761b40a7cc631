/*
 * Fills one turn of sine, truncating toward zero so the halves mirror: entry 64 is 2896, entry 320
 * is -2896.
 */
#include "korri/kit/sin_lut.h"

#include <cmath>
#include <numbers>

#include "korri/modules.h"

int16_t sin_lut[512];

namespace korri::kit {
void initSinLut() {
    for (int i = 0; i < 512; ++i)
        sin_lut[i] = static_cast<int16_t>(std::trunc(4096.0 * std::sin(2.0 * std::numbers::pi * i / 512.0)));
}
WENDLE_MODULE(140, korri_kit_sin_lut, initSinLut)
}  // namespace korri::kit
