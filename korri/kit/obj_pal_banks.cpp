/*
 * Hands out palette banks by scanning downward for a zero mark. When none is free, bank 0 is
 * returned and only a counter records it, so freeObjPal pays off that counter before it clears the
 * bank's mark.
 */
#include "korri/kit/obj_pal_banks.h"

#include "korri/modules.h"
#include "korri/platform.h"

namespace korri::kit::pal_manager {

constinit ObjPalBanksState banksState;

namespace {
constexpr auto& sharedBankUsers = banksState.sharedBankUsers;
constexpr auto& shortageLogged = banksState.shortageLogged;
}  // namespace

int allocObjPal() {
    for (int bank = kObjPalCount - 1; bank >= 0; --bank) {
        if (objPals[bank] == 0) {
            objPals[bank] = 1;
            return bank;
        }
    }
    ++sharedBankUsers;
    if (!shortageLogged) {
        shortageLogged = true;
        korri::log("Sprite palette banks full, sharing bank 0");
    }
    return 0;
}

void freeObjPal(int bank) {
    if (bank < 0 || bank >= kObjPalCount) return;
    // With one owner and two sharers, the first two frees lower the count and the third clears the
    // mark, whoever calls.
    if (bank == 0 && sharedBankUsers > 0) {
        --sharedBankUsers;
        return;
    }
    objPals[bank] = 0;
}

void freeAllObjPals() { banksState = {}; }

void moduleInitObjPals() { freeAllObjPals(); }
WENDLE_MODULE(170, korri_kit_obj_pal_banks, moduleInitObjPals)
WENDLE_MODULE_STATE(korri_kit_obj_pal_banks, banksState)

}  // namespace korri::kit::pal_manager
