/*
 * Keeps a palette's bank and user count in one word, which callers pass by address. Each
 * acquireObjPal needs a matching releaseObjPal on the same word, or the bank stays taken.
 */
#include "korri/graphics/palusage.h"

#include <cstring>

#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace korri::graphics {

constinit PalUsageState palUsageState;

int acquireObjPal(PalUsage* usage, const uint16_t* colours, int n) {
    namespace pm = korri::kit::pal_manager;
    if (palUsers(*usage) == 0) {
        // The bank bits may still hold an earlier bank, so they are masked out first.
        const int bank = pm::allocObjPal();
        *usage = static_cast<PalUsage>((*usage & ~kPalBankMask) | bank);
        // A palette longer than the banks above this one stops at the shadow's end.
        const int first = pm::kObjPalBase + 16 * bank;
        // Bank 2 begins 32 colours past kObjPalBase; n is cut to the room left from there.
        const int count = n < pm::kColorCount - first ? n : pm::kColorCount - first;
        if (count > 0) korri::utils::memcpy16(&pm::colorBuf[first], colours, static_cast<uint32_t>(count));
    }
    *usage = static_cast<PalUsage>(*usage + (1 << kPalUsersShift));
    return palBank(*usage);
}

void releaseObjPal(PalUsage* usage) {
    if (palUsers(*usage) == 0) return;
    *usage = static_cast<PalUsage>(*usage - (1 << kPalUsersShift));
    // The bank bits outlast the last user, so the bank can still be read here.
    if (palUsers(*usage) == 0) korri::kit::pal_manager::freeObjPal(palBank(*usage));
}

// Forgets users and banks without calling freeObjPal.
void clearPalUsages() { palUsageState = {}; }

void moduleInit() { clearPalUsages(); }
WENDLE_MODULE(190, korri_graphics, moduleInit)
WENDLE_MODULE_STATE(korri_graphics, palUsageState)

}  // namespace korri::graphics
