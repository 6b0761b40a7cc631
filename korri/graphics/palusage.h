// One sprite palette bank shared by every user of the same palette id: the
// first user takes a bank and copies the colours, the last one frees it.
#pragma once

#include <cstdint>

#include "korri/graphics/gfxdata.h"

namespace korri::graphics {

// Bits 0..4: the bank the palette occupies; bits 5..15: its number of users.
using PalUsage = uint16_t;
inline constexpr PalUsage kPalBankMask = 0x1F;
inline constexpr int kPalUsersShift = 5;

struct PalUsageState {
    PalUsage palUsages[paletteIdCount] = {};
    bool operator==(const PalUsageState&) const = default;
};
extern PalUsageState palUsageState;
inline constexpr auto& palUsages = palUsageState.palUsages;

inline int palBank(PalUsage u) { return u & kPalBankMask; }
inline int palUsers(PalUsage u) { return u >> kPalUsersShift; }

// Adds a user and returns the bank; the first user takes a bank and copies
// the n colours into it.
int acquireObjPal(PalUsage* usage, const uint16_t* colours, int n);
// Removes a user (none left: nothing); the last one frees the bank.
void releaseObjPal(PalUsage* usage);

void clearPalUsages();
void moduleInit();

}  // namespace korri::graphics
