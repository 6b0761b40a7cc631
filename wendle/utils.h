// The game's own small utilities: register words, an easing curve, culling.
#pragma once

#include <cstdint>

#include "korri/kit/oam.h"

namespace utils {

// The shared buffer every dialogue line is formatted into (zero-terminated UTF-8).
inline constexpr int kCommonTextBufferSize = 192;
extern char commonTextBuffer[kCommonTextBufferSize];

// The 16-bit register word at a byte offset of the I/O area.
void setRegister(uint32_t offset, uint16_t value);
uint16_t getRegister(uint32_t offset);

// Quadratic ease-in-out from start by change over duration.
int32_t inOutQuad(int32_t start, int32_t change, int32_t time, int32_t duration);
int64_t inOutQuad(int64_t start, int64_t change, int64_t time, int64_t duration);

// Hides the entry unless its x < 320 and y < 180 (compared unsigned).
void cull(OBJ_ATTR& entry);

}  // namespace utils
