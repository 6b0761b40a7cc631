// The game module booted as usual, then sent to the carrying platforms'
// fixture level (the test build's level 29, tests/actors/levels) instead of
// its first screen. The level's scene is a cell's, which opens neither the
// moving platform system nor the elevator system; the probe opens both
// before the level (as global systems, so the change of scene keeps them),
// as the scenes of the platform levels do in their show. The handheld keys
// are the player's (Right, Left, Up, Down, A Jump, B Shoot, R Look).
#include <cstdint>

#include "abi/velmo_abi.h"
#include "actors/elevators.h"
#include "actors/movingplatform.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/systems.h"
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

constexpr int kPlatformsLevel = 29;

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
        openMovingPlatformSys();
        actors::movingplatform::state.movingPlatformSys->flags |= drune::systems::sfGlobal;
        openElevatorSys();
        actors::elevators::state.elevatorSys->flags |= drune::systems::sfGlobal;
        goToLevel(kPlatformsLevel);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT));
        gameinput::controls[0].keysNow = test::gameKeysFromHandheld(held);
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
