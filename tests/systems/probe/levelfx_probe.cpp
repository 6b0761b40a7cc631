// A game module of the level effects over a plain striped background (BG2):
// with no key held at the first frame the beam burst opens at the screen's
// centre and its beams widen step by step as the council ending sets them;
// with L held the core beast wakes (its bank fades to the awake colours and
// its eye opens) under the lightning's flashes.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "systems/beamburst.h"
#include "systems/croxcocorebeast.h"
#include "systems/lightningeffect.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace sys = drune::systems;
namespace bb = systems::beamburst;

bool gOpen = false;
bool gBeast = false;
int gFrame = 0;

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

// Four solid tiles (colours 1-4 of bank 0) in character block 0, laid in
// diagonal bands over screen block 8 for BG2.
void stripes() {
    for (int t = 1; t <= 4; ++t)
        korri::utils::memset32(korriGetTileMem() + 32 * t, 0x11111111u * static_cast<uint32_t>(t), 8);
    uint16_t* map = korriGetSeMem() + 8 * 0x400;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) map[r * 32 + c] = static_cast<uint16_t>(1 + ((r + c) / 3) % 4);
    korri::reg16(hw::reg::BG2CNT) = 0x0803;  // priority 3, character block 0, screen block 8
    auto& pal = korri::kit::pal_manager::colorBuf;
    pal[0] = rgb(24, 20, 36);
    pal[1] = rgb(64, 56, 88);
    pal[2] = rgb(88, 72, 104);
    pal[3] = rgb(56, 80, 96);
    pal[4] = rgb(104, 96, 72);
}

void openScene(uint16_t held) {
    stripes();
    gBeast = (held & hw::keyL) != 0;
    if (gBeast) {
        sys::camera::cameraOffset = {130, 3800};  // the shard and the eye in the middle of the screen
        openCroxcoCoreBeastSys();
        openLightningEffectSys();
        systems::croxcocorebeast::setCoreBeastFadeTarget(256);
        systems::croxcocorebeast::setEyeFadeTarget(256);
    } else {
        openBeamburstSys();
    }
    gOpen = true;
}

// The council ending's widths, a few frames apart.
void widenBeams() {
    const int at[4] = {2, 6, 10, 14};
    const int32_t sizes[4] = {2304, 3072, 2048, 3328};
    for (int i = 0; i < 4; ++i)
        if (gFrame == at[i]) bb::beamburstTargetSizes[i] = sizes[i];
}

void onVBlank() {
    if (!gOpen) return;
    sys::drawSystems();
    if (customVBlank) customVBlank();
    korri::utils::memcpy32(korriMem()->bgPalMem, korri::kit::pal_manager::colorBuf,
                           korri::kit::pal_manager::kColorCount / 2);
    drune::objs::oamUpdate();
    // BG2 and sprites on, one-dimensional tile mapping, and what the effects turned on.
    korri::reg16(hw::reg::DISPCNT) = static_cast<uint16_t>(drune::scenes::display | 0x1440);
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    korri::modules::runAll();
    korri::irq::put(korri::irq::iiVBlank, onVBlank);
}

PROBE_EXPORT void korriAppUpdate() {
    if (!gOpen) openScene(static_cast<uint16_t>(~korriMem()->reg16(hw::reg::KEYINPUT) & 0x3FF));
    if (!gBeast) widenBeams();
    ++gFrame;
    sys::updateSystems();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
