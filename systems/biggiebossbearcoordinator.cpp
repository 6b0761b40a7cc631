/*
 * Runs the bears' part in a boss fight as a small state machine driven by script procedures. The
 * start procedure opens a coordinator in the waiting phase, one of the interfere procedures brings
 * in bears and sets the next phase, and update() then does that phase's work on every frame. The
 * end procedure stores switch states and closes everything. Bears are kept as actor references
 * that are looked up again at each use, so one that has died is simply skipped.
 */
#include "systems/biggiebossbearcoordinator.h"

#include "actors/biggie/biggie.h"
#include "actors/grenade.h"
#include "actors/ostrovanboss/bear.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"

namespace systems::biggiebossbearcoordinator {

constinit State state;

namespace bear = ::actors::ostrovanboss;
namespace biggie = ::actors::biggie;
namespace camera = drune::systems::camera;
using drune::systems::System;
using drune::types::Vec2i;

namespace {

constexpr int32_t kRespawnPoint = 78;
constexpr uint16_t kFlashColour = 32351;
constexpr int64_t kFlashDelay = 2, kFlashTime = 2;
constexpr uint32_t kFlashLayers = 10;
constexpr drune::audio::Sfx kSfxTeleportIn = static_cast<drune::audio::Sfx>(157);
constexpr int32_t kShake = 512, kShakeDecay = 64;
constexpr uint32_t kKeptGroups = 7;  // switch groups 0..2 are kept at the end

// Spawn parameter: bit 0 facing right, bits 2-3 the bear.
constexpr uint32_t kBearBFacingRight = 1u << 2 | 1, kBearAFacingRight = 1, kBearAFacingLeft = 0;

// The mini set piece's two grenade drops: where, and the shortest fuse.
struct Drop {
    Vec2i at;
    int64_t fuse;
};
constexpr Drop kDrops[2] = {{{344, 544}, 50}, {{456, 544}, 55}};
constexpr int64_t kDropEvery = 90, kDropSpread = 21, kFuseSpread = 11;

Coordinator* coord() { return state.biggieOstrovanBossCoordinatorSys; }

template <class F>
void eachBear(F f) {
    // Does nothing once the coordinator pointer is cleared, so callers must use it before
    // resetting the state.
    if (!coord()) return;
    for (ActorRef r : {state.bearA, state.bearB})
        if (Actor* b = r.get()) f(b);
}

Actor* makeBear(Vec2i topLeft, uint32_t param, uint8_t pattern, bool arrived) {
    // Positions are given in pixels and scaled to 24.8 here, so x 528 becomes 135168.
    Actor* b = systems::actors::createImpl(&bear::BossBearImpl, {topLeft.x * 256, topLeft.y * 256}, param);
    if (!b) return nullptr;
    bear::setPattern(b, pattern);
    bear::setArrived(b, arrived);
    return b;
}

// A bear made and teleported in: the flash, then the arrival's sound, shake
// and tall dust.
ActorRef teleportIn(Vec2i topLeft, uint32_t param, uint8_t pattern, bool arrived) {
    // The bear exists before the flash and the waits, and the effects play even if its creation
    // failed. The waits let other code run, so the caller must look up the coordinator again
    // afterwards.
    Actor* b = makeBear(topLeft, param, pattern, arrived);
    camera::bgFlash(kFlashColour, kFlashDelay, kFlashTime, kFlashLayers);
    cutscene::wait(3);
    drune::audio::playSound(kSfxTeleportIn);
    camera::shake(kShake, kShakeDecay);
    systems::shipdustfx::createShipDustTallBurst(
        systems::shipdustfx::packPosition(static_cast<uint32_t>(topLeft.x), static_cast<uint32_t>(topLeft.y)), 1);
    cutscene::wait(4);
    return ActorRef(b);
}

void dropGrenades(Coordinator* c) {
    using korri::utils::randomBelow;
    for (int i = 0; i < 2; ++i) {
        int64_t& timer = c->grenadeTimers[i];
        // A timer zeroed by setPhase() falls to -1 on the first update, so both drops start at
        // once. After that each waits 90 to 110 updates, on its own random count, with fuses of 50
        // to 60 for the first drop and 55 to 65 for the second.
        if (--timer >= 1) continue;
        timer = kDropEvery + randomBelow(kDropSpread);
        ::actors::grenade::throwGrenade({kDrops[i].at.x * 256, kDrops[i].at.y * 256}, {0, 0},
                                      kDrops[i].fuse + randomBelow(kFuseSpread), ::actors::grenade::kFallThroughPlatforms);
    }
}

void update(System* sys) {
    auto* c = static_cast<Coordinator*>(sys);
    if (c->phase == phMini) {
        dropGrenades(c);
    } else if (c->phase == phWarp) {
        Actor* a = state.bearA.get();
        Actor* b = state.bearB.get();
        // Needs both bears; as soon as one is gone this stops steering the camera.
        if (a && b) bear::focusCameraBetween(a, b);
    }
}

void draw(System*) {}

void closeSys(System* sys) {
    systems::shipdustfx::unloadShipDust();
    // Must come before the state is cleared, since eachBear() needs both the coordinator pointer
    // and the two references.
    eachBear([](Actor* b) { systems::actors::destroyActor(b); });
    sys->procs = nullptr;
    state = {};
}

const char* getName() { return "biggieOstrovanBossCoordinatorSys"; }

constexpr drune::systems::SystemProcs biggieOstrovanBossCoordinatorSys_Procs = {
    .draw = draw,
    .update = update,
    .close = closeSys,
    .getName = getName,
};

void interfere(uint8_t phase) {
    // Only a waiting coordinator reacts, so once another phase is set the remaining interfere
    // procedures have no effect.
    if (coord() && coord()->phase == phWaiting) setPhase(phase);
}

}  // namespace

void setPhase(uint8_t phase) {
    Coordinator* c = coord();
    if (!c) return;
    switch (phase) {
    case phObsidian: state.bearB = teleportIn({528, 624}, kBearBFacingRight, bear::ptShooter, true); break;
    case phMini:
        // Done before teleportIn(), because c may no longer be valid after its waits.
        c->grenadeTimers[0] = c->grenadeTimers[1] = 0;
        state.bearA = teleportIn({160, 672}, kBearAFacingRight, bear::ptShooter, true);
        break;
    case phWarp:
        state.bearB = teleportIn({349, 368}, kBearBFacingRight, bear::ptCoreArena, false);
        // The second bear is made directly, without flash or waits. The phase is set only after
        // both exist, so update() does not look for the pair too early.
        state.bearA = ActorRef(makeBear({389, 320}, kBearAFacingLeft, bear::ptShooter, true));
        break;
    default: break;
    }
    // The coordinator may have closed while the bears came in.
    if (coord()) coord()->phase = phase;
}

void BiggieBossBearsStart(drune::lib::lcoro::Coro&) {
    systems::player::setSpawnPos(kRespawnPoint);
    // Raised before the backup call, so the backup is taken with the flag already set.
    biggie::state.globalBiggieFlags |= biggie::bfBears;
    biggie::backupBiggieState();
    // A coordinator that is already open is kept, together with its phase and bears.
    if (!coord()) openBiggieOstrovanBossCoordinatorSys();
}

void BiggieBossBearsObsidianInterfere(drune::lib::lcoro::Coro&) { interfere(phObsidian); }
void BiggieBossBearsMiniInterfere(drune::lib::lcoro::Coro&) { interfere(phMini); }
void BiggieBossBearsWarpInterfere(drune::lib::lcoro::Coro&) { interfere(phWarp); }

void BiggieBossBearsEnd(drune::lib::lcoro::Coro&) {
    // The flag is cleared even when no coordinator is open.
    biggie::state.globalBiggieFlags &= static_cast<uint16_t>(~biggie::bfBears);
    Coordinator* c = coord();
    if (!c) return;
    uint8_t& kept = biggie::state.biggieOstrovanZoneSwitchStates;
    // Takes the low three bits from the current switches and leaves the others alone: kept 26 with
    // current switches 5 gives 24 | 5 = 29. The result lives in the biggie state, so it outlasts
    // the close below.
    kept = static_cast<uint8_t>((kept & ~kKeptGroups) | (systems::world::state.switchCurr & kKeptGroups));
    closeSys(c);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(577, systems_biggiebossbearcoordinator, moduleInit)
WENDLE_MODULE_STATE(systems_biggiebossbearcoordinator, state)

}  // namespace systems::biggiebossbearcoordinator

void openBiggieOstrovanBossCoordinatorSys() {
    namespace bc = systems::biggiebossbearcoordinator;
    auto* c = drune::systems::newSystem<bc::Coordinator>(&bc::biggieOstrovanBossCoordinatorSys_Procs);
    bc::state.biggieOstrovanBossCoordinatorSys = c;
    // Paired with the unload in closeSys(); the dust has to be loaded before a bear teleports in.
    systems::shipdustfx::loadShipDust();
    c->phase = bc::phWaiting;
    drune::systems::addSystem(c);
}
