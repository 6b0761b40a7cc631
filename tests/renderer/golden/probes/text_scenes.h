// Numbers the text scenes and their tests share.
#pragma once

#include <cstdint>

inline constexpr int kBrightnessSplitLine = 90;
inline constexpr uint16_t kDmaFirstLineScroll = 100;
// Scroll table entry k: a slant that steps one pixel every line, then back.
constexpr uint16_t dmaScrollEntry(int k) { return static_cast<uint16_t>((k % 64 < 32 ? k % 64 : 64 - k % 64) * 2); }
