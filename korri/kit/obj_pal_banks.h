// The 32 sprite palette banks of 16 colours (shadow entries 256 onward),
// handed out from bank 31 down.
#pragma once

#include <cstdint>

namespace korri::kit::pal_manager {

inline constexpr int kObjPalCount = 32;
inline constexpr int kObjPalBase = 256;  // first sprite colour in colorBuf
struct ObjPalBanksState {
    uint8_t objPals[kObjPalCount] = {};  // 1 in use, 0 free
    int sharedBankUsers = 0;             // bank 0 handed out in shortages, not yet given back
    bool shortageLogged = false;
    bool operator==(const ObjPalBanksState&) const = default;
};
extern ObjPalBanksState banksState;
inline constexpr auto& objPals = banksState.objPals;

// The highest free bank. With all 32 taken the caller shares bank 0,
// unmarked; the first such shortage is logged.
int allocObjPal();
// Marks the bank free. Giving back bank 0 after a shortage frees nothing:
// it belongs to whoever holds it.
void freeObjPal(int bank);
void freeAllObjPals();

void moduleInitObjPals();

}  // namespace korri::kit::pal_manager
