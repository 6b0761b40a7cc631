/*
 * Advances one shared xorshift32 word and copies or fills memory in units of 2 or 4 bytes. Draws
 * through either function move the same state, so one more or one fewer changes every later random
 * result.
 */
#include "korri/utils.h"

#include <cstring>

#include "korri/modules.h"

namespace korri::utils {

constinit UtilsState state;

uint32_t prngStep() {
    uint32_t x = prngState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    prngState = x;
    return x;
}

int32_t randomBelow(int32_t n) {
    // The draw happens even for n = 0. With low bits 16384 and n = 51 the result is 16384 * 51 >>
    // 15 = 25.
    const uint32_t s = prngStep();
    return static_cast<int32_t>((static_cast<int64_t>(s & 0x7FFF) * n) >> 15);
}

// Unit by unit through memcpy, so unaligned or aliased callers stay defined.
void memcpy16(void* dst, const void* src, uint32_t count) {
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    // When dst overlaps src from just above, later units are read after being overwritten.
    for (uint32_t i = 0; i < count; ++i) std::memmove(d + 2 * i, s + 2 * i, 2);
}

void memcpy32(void* dst, const void* src, uint32_t count) {
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    for (uint32_t i = 0; i < count; ++i) std::memmove(d + 4 * i, s + 4 * i, 4);
}

void memset16(void* dst, uint16_t value, uint32_t count) {
    auto* d = static_cast<uint8_t*>(dst);
    for (uint32_t i = 0; i < count; ++i) std::memcpy(d + 2 * i, &value, 2);
}

void memset32(void* dst, uint32_t value, uint32_t count) {
    auto* d = static_cast<uint8_t*>(dst);
    for (uint32_t i = 0; i < count; ++i) std::memcpy(d + 4 * i, &value, 4);
}

// Restores kPrngSeed, so the random sequence starts over.
void moduleInit() { state = {}; }
WENDLE_MODULE(120, korri_utils, moduleInit)
WENDLE_MODULE_STATE(korri_utils, state)

}  // namespace korri::utils
