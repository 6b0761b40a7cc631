// What the switch-driven kinds share of a spawn parameter and the save: the
// switch group in bits 11-15 and, for the switches that keep their state,
// the saved flag number 1..32 in bits 17-23 (bit number - 1 of the save's
// switchFlags).
#pragma once

#include <cstdint>

namespace actors::switches {

inline int64_t ofParam(uint32_t param) { return param >> 11 & 31; }
// The bit of switchFlags, or -1 for none.
inline int64_t savedFlagIndex(uint32_t param) { return static_cast<int64_t>(param >> 17 & 127) - 1; }
// Sets or clears the saved bit; nothing for -1.
void setSavedFlag(int64_t index, bool on);

}  // namespace actors::switches
