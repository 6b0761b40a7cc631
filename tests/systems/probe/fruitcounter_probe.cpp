// A game module of the second character's missions at pause: a plain scene,
// three of the eight counted fruit held, and the overlay system reading the
// Start key as player 0's pause key, so the fruit counter slides in and out
// as in the game (with the pause popup's grey picture and sign). Keys held
// at the first frame: Select for Arabic (else
// English), L for a two-player level, R for story play instead of the
// missions.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "gameinput.h"
#include "main.h"
#include "savedata.h"
#include "systems/frogapplecounter.h"
#include "systems/overlay.h"
#include "systems/world.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
bool gOpen = false;

uint16_t heldKeys() { return static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT) & 0x3FF); }

void openScene(uint16_t keys) {
    korri::kit::pal_manager::colorBuf[0] = 9 | 11 << 5 | 14 << 10;  // a muted grey-blue backdrop
    setLanguage(keys & hw::keySelect ? 6 : 0);
    savedata::sav.modeFlags = keys & hw::keyR ? 0 : 1;
    for (unsigned kind : {38u, 41u, 45u, 50u}) savedata::setBit(savedata::sav.pickupHave, kind);
    systems::world::state.mpMode = (keys & hw::keyL) != 0;
    openOverlaySys();
    gOpen = true;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    korriSetMem(block);
    korri::modules::runAll();
}

PROBE_EXPORT void korriAppUpdate() {
    const uint16_t keys = heldKeys();
    if (!gOpen) openScene(keys);
    gameinput::PlayerControls& c = gameinput::controls[0];
    c.keysBefore = c.keysNow;
    c.keysNow = (keys & hw::keyStart) ? 1u << gameinput::gkPause : 0;
    drune::systems::updateSystems();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    if (irq != hw::irqVBlank || !gOpen) return;
    drune::systems::drawSystems();
    if (customPaletteCopier)  // the mission pause's grey picture
        customPaletteCopier();
    else
        korri::utils::memcpy32(gBlock->bgPalMem, korri::kit::pal_manager::colorBuf,
                               korri::kit::pal_manager::kColorCount / 2);
    drune::objs::oamUpdate();
    gBlock->reg16(hw::reg::DISPCNT) = 0x1040;  // sprites on, one-dimensional tile mapping
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
