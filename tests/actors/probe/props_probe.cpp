// The game module booted as usual, then sent to the props' fixture rooms
// (the test build's levels 27 and 28, tests/actors/levels) instead of its
// first screen. The handheld keys are the player's (Right, Left, Up to
// interact, Down, A Jump, B Shoot, R Look); Select opens or closes the
// fixture's locks and asks every door to read its destination again. The
// fixture levels' conditions and scripts are defined here.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "actors/door.h"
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
#include "systems/cutscene.h"
#include "tests/support/handheld_game_keys.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
bool gSelectWasHeld = false;
bool gLocksOpen = false;

constexpr int kRoomA = 27;

}  // namespace

// The fixture levels' procedures.
bool fixtureLockOpen() { return gLocksOpen; }
void fixtureTalk(drune::lib::lcoro::Coro&) { systems::cutscene::wait(30); }
void fixtureShot() {}

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    korriSetMem(block);
    m4_surface.palData = block->bgPalMem;
    wendle::guarded([] {
        korri::modules::runAll();
        wendle::boot();
        // In place of the first screen the boot asked for: room A's start.
        drune::scenes::status = drune::scenes::ssIdle;
        goToLevel(kRoomA);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT));
        const bool select = held & hw::keySelect;
        if (select && !gSelectWasHeld) {
            gLocksOpen = !gLocksOpen;
            actors::door::refreshDoors();
        }
        gSelectWasHeld = select;
        gameinput::controls[0].keysNow = test::gameKeysFromHandheld(held);
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
