#include "korri/kit/div_lut.h"

int32_t div_lut[kDivLutSize];

namespace korri::kit {
void initDivLut() {
    div_lut[0] = INT32_MAX;
    for (int i = 1; i < kDivLutSize; ++i) div_lut[i] = 0x10000 / i;
}
}  // namespace korri::kit
