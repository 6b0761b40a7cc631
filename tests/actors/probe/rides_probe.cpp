// The game module booted as usual, then sent to the rides' fixture level
// (the test build's level 25, tests/actors/levels) instead of its first
// screen: the left room with a crate, an x-ray machine and a spin trap.
// Select travels to point 275, the ledge at the top of the leaf's slide in
// the right room. The handheld keys are the player's (Right, Left, Up, Down,
// A Jump, B Shoot, R Look). The level's scene is a cell's, which opens no
// spin trap system; the probe opens it as the scenes of the trap levels do.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "actors/spintrap.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "main.h"
#include "output/scenes/switches.h"
#include "tests/support/handheld_game_keys.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
bool gSelectWasHeld = false;

constexpr int kRidesLevel = 25;
constexpr int kLeafLedge = 275;

}  // namespace

// The props' fixture levels are built into this probe too; their
// procedures do nothing here.
bool fixtureLockOpen() { return false; }
void fixtureTalk(drune::lib::lcoro::Coro&) {}
void fixtureShot() {}

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    korriSetMem(block);
    m4_surface.palData = block->bgPalMem;
    wendle::guarded([] {
        korri::modules::runAll();
        wendle::boot();
        drune::scenes::status = drune::scenes::ssIdle;
        goToLevel(kRidesLevel);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT));
        const bool select = held & hw::keySelect;
        if (select && !gSelectWasHeld) goToLevelPoint(kLeafLedge);
        gSelectWasHeld = select;
        gameinput::controls[0].keysNow = test::gameKeysFromHandheld(held);
        korriUpdate();
        if (!actors::spintrap::state.spintrapSys) openSpintrapSys();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
