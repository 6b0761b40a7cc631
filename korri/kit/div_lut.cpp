/*
 * Fills the reciprocal table by truncating division, so entry 3 is 21845, just under a third.
 */
#include "korri/kit/div_lut.h"

#include "korri/modules.h"

int32_t div_lut[kDivLutSize];

namespace korri::kit {
void initDivLut() {
    div_lut[0] = INT32_MAX;
    for (int i = 1; i < kDivLutSize; ++i) div_lut[i] = 0x10000 / i;
}
WENDLE_MODULE(150, korri_kit_div_lut, initDivLut)
}  // namespace korri::kit
