// The game module's entry points.
#include "abi/velmo_abi.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/platform.h"
#include "wendle/main.h"

#define KORRI_EXPORT extern "C" __attribute__((visibility("default")))

KORRI_EXPORT void korriCoreMain() {
    wendle::guarded([] {
        // Module initialisers run before boot, within the same guard.
        wendle::runModuleInitialisers();
        wendle::boot();
    });
}

KORRI_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    // The block is set first, since the register and video memory accessors go through korriMem()
    // once the core starts.
    korriSetMem(block);
    m4_surface.palData = block->bgPalMem;
    korriCoreMain();
}

KORRI_EXPORT void korriAppUpdate() { wendle::guarded(korriUpdate); }

KORRI_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

KORRI_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
