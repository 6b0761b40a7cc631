// The game module booted as usual, then sent to the props' fixture rooms
// (the test build's levels 27 and 28, tests/actors/levels) instead of its
// first screen. The handheld keys are the player's (Right, Left, Up to
// interact, Down, A Jump and confirm, B Shoot and cancel, R Look, Start the
// pause key); Select opens or closes the fixture's locks and asks every door
// to read its destination again. The fixture levels' conditions and scripts
// are defined here.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "actors/creatures/chiggy.h"
#include "actors/door.h"
#include "actors/pickup.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/block.h"
#include "drune/audio.h"
#include "korri/bios.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/pda/apps.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/support/handheld_game_keys.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
probe::SelectPress gSelect;
bool gLocksOpen = false;

constexpr int kRoomA = 27;
constexpr uint32_t kHandedOver = 20;  // the pickup kind the trigger hands over

}  // namespace

// The fixture levels' procedures: the locks; talking gives the room map app;
// shooting the trigger hands the player an item (one at a time); the
// switches' room's trigger turns the group of the spikes behind it on; the
// chiggies' ground's triggers keep or let go its mini chiggies.
bool fixtureLockOpen() { return gLocksOpen; }
void fixtureTalk(drune::lib::lcoro::Coro&) { systems::cutscene::giveNewApp(scenes::pda::pakRoomMap); }
void fixtureTrigger() { systems::world::setSwitch(5, true); }
void forbidMiniChiggyDespawn() { actors::chiggy::forbidMiniChiggyDespawn(); }
void allowMiniChiggyDespawn() { actors::chiggy::allowMiniChiggyDespawn(); }
void fixtureShot() {
    namespace pickup = actors::pickup;
    for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &pickup::DepositedPickupImpl) return;
    auto* item = systems::actors::createImpl(&pickup::DepositedPickupImpl, {340 * 256, 396 * 256}, kHandedOver << 2);
    if (!item) return;
    auto& d = systems::actors::dataOf<pickup::DepositedPickup>(item);
    const auto& body = systems::player::state.body;
    d.target = {body.x + body.w * 128, body.y + body.h * 128};
    d.removeWhenDeposited = 1;
}

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    probe::bootGame(block, [] {
        // In place of the first screen the boot asked for: room A's start,
        // with the inventory app in the handheld.
        savedata::sav.appsGranted |= 1u << scenes::pda::pakInventory;
        savedata::sav.appsInstalled |= 1u << scenes::pda::pakInventory;
        drune::scenes::status = drune::scenes::ssIdle;
        goToLevel(kRoomA);
    });
}

// One frame as the game runs it, with this frame's game keys set after the
// game's own input pass (so that keys newly pressed read as such).
static void frame(uint32_t keys) {
    korri::utils::prngStep();
    korri::input::readKeys();
    korri::input::updateRepeater();
    gameinput::updateGameInput();
    gameinput::controls[0].keysNow = keys;
    drune::scenes::updateScene();
    drune::audio::updateAudio();
    drune::scenes::canRedrawScene = true;
    VBlankIntrWait();
    drune::audio::clearInactiveSoundInstances();
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = probe::keysHeld(gBlock);
        if (gSelect(held)) {
            gLocksOpen = !gLocksOpen;
            actors::door::refreshDoors();
        }
        // A confirms and B cancels as well; Start is the pause key.
        uint32_t keys = test::gameKeysFromHandheld(held);
        if (held & hw::keyA) keys |= 1u << gameinput::gkConfirm;
        if (held & hw::keyB) keys |= 1u << gameinput::gkCancel;
        if (held & hw::keyStart) keys |= 1u << gameinput::gkPause;
        frame(keys);
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
