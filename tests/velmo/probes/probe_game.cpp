// A game module that exercises the runner's side of the contract. Its
// behaviour comes from environment variables:
//   PROBE_SCALE, PROBE_FULLSCREEN   video settings written at a first start
//   PROBE_QUIT_AFTER=n              calls quit in update n
//   PROBE_QUIT_AFTER_RELOAD=n       calls quit in update n of a reloaded module
//   PROBE_RESET_AT=n                requests a soft reset in update n of the first load
//   PROBE_PANIC=message             panics inside init (PROBE_PANIC_DETAIL adds the detail)
//   PROBE_BAD_GROUP_AT=n            asks for audio group 9 in update n (a failed check)
// It links nothing from the runner: every call goes through the block.
#include <cstdlib>
#include <cstring>

#include "abi/velmo_abi.h"
#include "probe_observations.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
ProbeObservations gSeen{};
const char kTitle[] = "Probe Window";

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

}  // namespace

PROBE_EXPORT const ProbeObservations* probeObservations() { return &gSeen; }

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    ++gSeen.initCalls;
    gSeen.slot35NullInInit = block->services.applyVideoSettings == nullptr;
    gSeen.keyInputInInit = block->reg16(hw::reg::KEYINPUT);
    gSeen.bg2paInInit = block->reg16(hw::reg::BG2PA);
    gSeen.firstStart = block->reg16(hw::reg::WAITCNT) != 0x4014;
    ++block->reg16(kProbeLoadCounter);
    if (const char* panic = std::getenv("PROBE_PANIC")) block->services.panic(panic, std::getenv("PROBE_PANIC_DETAIL"));
    if (gSeen.firstStart) {
        block->reg16(hw::reg::WAITCNT) = 0x4014;
        block->videoSettings.title = kTitle;
        block->videoSettings.pixelScale = envNumber("PROBE_SCALE", 2);
        block->videoSettings.fullscreen = static_cast<uint8_t>(envNumber("PROBE_FULLSCREEN", 0));
        block->services.log("%s", "probe: first start");
    } else {
        block->services.log("%s", "probe: reloaded");
    }
}

PROBE_EXPORT void korriAppUpdate() {
    ++gSeen.updates;
    if (gSeen.updates == 1) gSeen.slot35SetInUpdate = gBlock->services.applyVideoSettings != nullptr;
    if (gSeen.updates == envNumber("PROBE_QUIT_AFTER", -1)) gBlock->services.quit();
    if (gSeen.updates == envNumber("PROBE_QUIT_AFTER_RELOAD", -1) && !gSeen.firstStart) gBlock->services.quit();
    if (gSeen.updates == envNumber("PROBE_RESET_AT", -1) && gSeen.firstStart) gBlock->softResetRequest = 1;
    if (gSeen.updates == envNumber("PROBE_BAD_GROUP_AT", -1)) gBlock->services.setAudioGroupVolume(9, 1.0f);
}

PROBE_EXPORT void korriAppHandleIrq(int32_t index) {
    if (index >= 0 && index < 3) ++gSeen.irqs[index];
}

#ifndef PROBE_WITHOUT_LCD_SIZE
PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
#endif
