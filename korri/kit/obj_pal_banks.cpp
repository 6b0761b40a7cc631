#include "korri/kit/obj_pal_banks.h"

#include <cstring>

#include "korri/modules.h"
#include "korri/platform.h"

namespace korri::kit::pal_manager {

uint8_t objPals[kObjPalCount] = {};

namespace {
int sharedBankUsers = 0;  // bank 0 handed out in shortages, not yet given back
bool shortageLogged = false;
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
    if (bank == 0 && sharedBankUsers > 0) {
        --sharedBankUsers;
        return;
    }
    objPals[bank] = 0;
}

void freeAllObjPals() {
    std::memset(objPals, 0, sizeof objPals);
    sharedBankUsers = 0;
    shortageLogged = false;
}

void moduleInitObjPals() { freeAllObjPals(); }
WENDLE_MODULE(170, korri_kit_obj_pal_banks, moduleInitObjPals)

}  // namespace korri::kit::pal_manager
