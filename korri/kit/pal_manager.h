// The game's palette shadow: every palette write goes here, and the vertical
// blank copies it into the block.
#pragma once

#include <cstdint>

namespace korri::kit::pal_manager {

inline constexpr int kColorCount = 768;  // 256 background, then 32 sprite banks of 16
extern uint16_t colorBuf[kColorCount];

void moduleInit();

}  // namespace korri::kit::pal_manager
