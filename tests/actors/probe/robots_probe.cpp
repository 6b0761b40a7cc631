// The game module booted as usual, then sent to the robots' fixture level
// (the test build's level 8, tests/actors/levels) instead of its first
// screen: two scan bots on the left. Select travels to point 118, before the
// maintenance bot on the right. The handheld keys are the player's (Right,
// Left, Up, Down, A Jump, B Shoot, R Look). Played on the easy difficulty.
#include <cstdint>

#include "abi/velmo_abi.h"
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
#include "savedata.h"
#include "tests/support/handheld_game_keys.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
bool gSelectWasHeld = false;

constexpr int kRobotsLevel = 8;
constexpr int kBeforeMaintenanceBot = 118;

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
        savedata::opts.difficulty = 0;  // easy: a scan bot takes five shots
        drune::scenes::status = drune::scenes::ssIdle;
        goToLevel(kRobotsLevel);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT));
        const bool select = held & hw::keySelect;
        if (select && !gSelectWasHeld) goToLevelPoint(kBeforeMaintenanceBot);
        gSelectWasHeld = select;
        gameinput::controls[0].keysNow = test::gameKeysFromHandheld(held);
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
