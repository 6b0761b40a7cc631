/*
 * Accesses 16-bit I/O registers, eases integers over time and hides sprites positioned outside 320
 * by 180.
 */
#include "utils.h"

#include <cmath>

#include "korri/platform.h"

namespace utils {

char commonTextBuffer[kCommonTextBufferSize] = {};

void setRegister(uint32_t offset, uint16_t value) {
    // The offset counts bytes, so halving it gives the 16-bit index: 0x10 reaches element 8.
    reinterpret_cast<uint16_t*>(korriMem()->ioRegisters)[offset / 2] = value;
}

uint16_t getRegister(uint32_t offset) { return reinterpret_cast<uint16_t*>(korriMem()->ioRegisters)[offset / 2]; }

namespace {
template <class T>
T inOutQuadImpl(T start, T change, T time, T duration) {
    const float tt = 2.0f * static_cast<float>(time) / static_cast<float>(duration);
    const float half = static_cast<float>(change) / 2.0f;
    // With start 0, change 100 and duration 8, time 2 gives 12 here and time 6 gives 87 below,
    // fractions dropped.
    if (tt < 1.0f) return start + static_cast<T>(std::trunc(half * tt * tt));
    return start - static_cast<T>(std::trunc(half * ((tt - 3.0f) * (tt - 1.0f) - 1.0f)));
}
}  // namespace

int32_t inOutQuad(int32_t start, int32_t change, int32_t time, int32_t duration) {
    return inOutQuadImpl(start, change, time, duration);
}
int64_t inOutQuad(int64_t start, int64_t change, int64_t time, int64_t duration) {
    return inOutQuadImpl(start, change, time, duration);
}

void cull(OBJ_ATTR& entry) {
    // Unsigned, so -1 becomes 65535 and one comparison per axis also catches negative positions.
    const auto y = static_cast<uint16_t>(entry.attr0 >> 16);
    const auto x = static_cast<uint16_t>(entry.attr1 >> 16);
    if (x < 320 && y < 180) return;
    // Both mode bits are cleared first, so an affine sprite also ends up exactly in hide mode.
    entry.attr0 = (entry.attr0 & ~0x300u) | 0x200u;
}

}  // namespace utils
