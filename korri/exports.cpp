// The game module's entry points (a screen that boots and shows nothing yet).
#include "abi/velmo_abi.h"
#include "korri/platform.h"

#define KORRI_EXPORT extern "C" __attribute__((visibility("default")))

KORRI_EXPORT void korriCoreMain() {}
KORRI_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    korriCoreMain();
}
KORRI_EXPORT void korriAppUpdate() {}
KORRI_EXPORT void korriAppHandleIrq(int32_t) {}
KORRI_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
