// A game module of one scene for pictures of the controls popup: the probes'
// landscape with the overlay and button systems, pausing turned off as on the
// title, and the popup shown through the overlay system at the first frame.
// The handheld keys held at the first frame choose: L Chinese, R Arabic,
// A German, Select two-player input (the player row), B the popup for player
// two (as the settings app opens it).
//
// Words the harness reads: I/O 0x300 the popup's state, 0x302 the cursor,
// 0x304 the scroll, 0x306 the player shown, 0x308 the completions run,
// 0x30A player one's bark key, 0x30C player two's bark key.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "korri/irq.h"
#include "korri/platform.h"
#include "main.h"
#include "savedata.h"
#include "systems/overlay.h"
#include "systems/overlay/controlspopup.h"
#include "systems/uibuttons.h"
#include "tests/support/probe_landscape.h"
#include "tests/support/probe_frame.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ov = systems::overlay;
namespace cp = systems::overlay::controlspopup;

bool gStarted = false;
uint16_t gCompletions = 0;

void completed() { ++gCompletions; }

void nothing() {}
void sceneShow() {
    openFaderSys();
    drune::systems::fader::setFade(0);
    openUibuttonsSys();
    openOverlaySys();
    ov::state.pausingDisabled = true;
    probe::drawLandscape();
    drune::scenes::display = 0x1240;  // background 1, sprites, one-dimensional sprite tiles
}
constexpr drune::scenes::SceneObj kScene = {.show = sceneShow, .hide = nothing, .update = nothing, .draw = nothing};

void start(uint16_t held) {
    if (held & hw::keyL) setLanguage(4);
    if (held & hw::keyR) setLanguage(6);
    if (held & hw::keyA) setLanguage(7);
    gameinput::multiplayerInput = held & hw::keySelect;
    drune::scenes::setScene(&kScene);
    drune::scenes::updateScene();
    ov::showControlsPopup(completed);
    if (held & hw::keyB) {
        cp::open(1);
        cp::show(completed);
    }
    gStarted = true;
}

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(0x300) = cp::popupState;
    mem->reg16(0x302) = static_cast<uint16_t>(cp::cursorIndex);
    mem->reg16(0x304) = static_cast<uint16_t>(cp::scrollOffset);
    mem->reg16(0x306) = static_cast<uint16_t>(cp::currentPlayerId);
    mem->reg16(0x308) = gCompletions;
    mem->reg16(0x30A) = static_cast<uint16_t>(gameinput::controls[0].bindings[gameinput::gkBark].keycode);
    mem->reg16(0x30C) = static_cast<uint16_t>(gameinput::controls[1].bindings[gameinput::gkBark].keycode);
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::startByHand(block);
}

PROBE_EXPORT void korriAppUpdate() {
    const uint16_t held = probe::heldKeys();
    probe::readInput(false);
    if (!gStarted) start(held);
    probe::sceneFrame();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
