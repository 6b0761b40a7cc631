// A game module of one stand-in level for pictures of the pause popups: the
// probes' landscape with the overlay, fader, button and sprite systems as a
// level opens them, frames run as the game's with the real vertical-blank
// handler (so the mission pause's grey copier shows). The handheld keys held
// at the first frame choose: A the second character's missions (else a
// two-player level), R Arabic. Start is player one's pause key, Select
// player two's, B player one's cancel key.
//
// Words the harness reads: I/O 0x300 the current overlay kind, 0x302 1 while
// the mission pause shows, 0x304 1 while the two-player pause shows, 0x306
// the pause count for the next frame, 0x308 the settings app's state, 0x30A 1 while
// the grey palette copier is installed.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "savedata.h"
#include "scenes/pda/app_settings.h"
#include "systems/delaydraw.h"
#include "systems/overlay.h"
#include "systems/overlay/mppausepopup.h"
#include "systems/overlay/pausepopup.h"
#include "systems/uibuttons.h"
#include "systems/world.h"
#include "tests/support/probe_landscape.h"
#include "tests/support/probe_frame.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ov = systems::overlay;
bool gStarted = false;

void nothing() {}
constexpr drune::scenes::SceneObj kLevel = {.show = probe::showLandscapeLevel, .hide = nothing, .update = nothing, .draw = nothing};

void start(uint16_t held) {
    savedata::reset(false);
    if (held & hw::keyR) setLanguage(6);
    if (held & hw::keyA) {
        savedata::sav.modeFlags = 1;
        for (unsigned kind : {38u, 41u, 45u}) savedata::setBit(savedata::sav.pickupHave, kind);
    } else {
        systems::world::state.mpMode = true;
    }
    drune::scenes::setScene(&kLevel);
    gStarted = true;
}

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(0x300) = ov::state.currentOverlay;
    mem->reg16(0x302) = ov::pausepopup::pausePopupShown;
    mem->reg16(0x304) = ov::mppausepopup::pausePopupShown;
    mem->reg16(0x306) = static_cast<uint16_t>(drune::systems::nextPauseVal);
    namespace settings = scenes::pda::app_settings;
    mem->reg16(0x308) = settings::vars ? settings::vars->appState : 0;
    mem->reg16(0x30A) = customPaletteCopier == &drune::systems::fader::flushPalsGreyscale;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::startByHand(block);
}

PROBE_EXPORT void korriAppUpdate() {
    const uint16_t held = probe::heldKeys();
    if (!gStarted) start(held);
    probe::readInput();
    gameinput::controls[0].keysNow =
        probe::gameKeys(held, {{hw::keyStart, gameinput::gkPause}, {hw::keyB, gameinput::gkCancel}});
    gameinput::controls[1].keysNow = probe::gameKeys(held, {{hw::keySelect, gameinput::gkPause}});
    probe::sceneFrame();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
