// Shared random state and the unit-wise copies and fills of the platform.
#pragma once

#include <cstdint>

namespace korri::utils {

inline constexpr uint32_t kPrngSeed = 0x75FA524B;
struct UtilsState {
    uint32_t prngState = kPrngSeed;  // xorshift32, advanced once per update
    bool operator==(const UtilsState&) const = default;
};
extern UtilsState state;
inline constexpr auto& prngState = state.prngState;
// One xorshift32 step (left 13, right 17, left 5); returns the new state.
uint32_t prngStep();
// A random value below n: one step, then ((state & 0x7FFF) * n) >> 15.
int32_t randomBelow(int32_t n);

// Destination first; whole units from the lowest address up; count 0 does nothing.
void memcpy16(void* dst, const void* src, uint32_t count);
void memcpy32(void* dst, const void* src, uint32_t count);
void memset16(void* dst, uint16_t value, uint32_t count);
void memset32(void* dst, uint32_t value, uint32_t count);

void moduleInit();

}  // namespace korri::utils
