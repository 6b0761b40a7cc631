#include "korri/kit/pal_manager.h"

#include <cstring>

namespace korri::kit::pal_manager {

uint16_t colorBuf[kColorCount] = {};

void moduleInit() { std::memset(colorBuf, 0, sizeof colorBuf); }

}  // namespace korri::kit::pal_manager
