/*
 * Sets or clears one bit of the save's switch flag word, leaving the other bits unchanged.
 */
#include "actors/switches/groups.h"

#include "savedata.h"

namespace actors::switches {

void setSavedFlag(int64_t index, bool on) {
    if (index < 0) return;
    const uint32_t bit = 1u << (index % 32);
    auto& flags = savedata::sav.switchFlags;
    flags = on ? flags | bit : flags & ~bit;
}

}  // namespace actors::switches
