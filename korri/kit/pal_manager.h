// The game's palette shadow: every palette write goes here, and the vertical
// blank copies it into the block.
#pragma once

#include <cstdint>

namespace korri::kit::pal_manager {

inline constexpr int kColorCount = 768;  // 256 background, then 32 sprite banks of 16
struct PalManagerState {
    uint16_t colorBuf[kColorCount] = {};
    bool operator==(const PalManagerState&) const = default;
};
extern PalManagerState state;
inline constexpr auto& colorBuf = state.colorBuf;

void moduleInit();

}  // namespace korri::kit::pal_manager
