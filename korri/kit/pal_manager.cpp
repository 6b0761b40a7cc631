#include "korri/kit/pal_manager.h"

#include <cstring>

#include "korri/modules.h"

namespace korri::kit::pal_manager {

uint16_t colorBuf[kColorCount] = {};

void moduleInit() { std::memset(colorBuf, 0, sizeof colorBuf); }
WENDLE_MODULE(160, korri_kit_pal_manager, moduleInit)

}  // namespace korri::kit::pal_manager
