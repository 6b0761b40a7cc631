// The game module booted as usual, then sent to the cell-rewriting props'
// fixture level (the test build's level 26, tests/actors/levels) instead of
// its first screen: a corridor shut by a wall of breakable blocks, a hall
// with bamboo. The handheld keys are the player's (Right, Left, Up, Down,
// A Jump, B Shoot, R Look); Select hands the player the laser blade and puts
// the gun away, so that B slashes. The level's scene is a cell's, which opens no block system;
// the probe opens it as the scenes of the block levels do.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "actors/mech/breakable.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "main.h"
#include "savedata.h"
#include "systems/player.h"
#include "output/scenes/switches.h"
#include "tests/support/handheld_game_keys.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
bool gSelectWasHeld = false;
constexpr uint16_t kLaserBlade = 1u << 8;  // of the save's upgrade bits

constexpr int kCellMechLevel = 26;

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
        goToLevel(kCellMechLevel);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT));
        const bool select = held & hw::keySelect;
        if (select && !gSelectWasHeld) {
            savedata::sav.upgradeBits |= kLaserBlade;
            systems::player::setState(systems::player::psNoGun);
        }
        gSelectWasHeld = select;
        gameinput::controls[0].keysNow = test::gameKeysFromHandheld(held);
        korriUpdate();
        if (!actors::breakable::state.breakableSys) openBreakableSys();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
