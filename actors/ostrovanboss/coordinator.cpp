/*
 * Runs the bears' fight as a small state machine stepped once per update. setOstrovanPhase makes a
 * phase's one-off changes (patterns, positions, timers, effects), and update then counts that
 * phase down or watches the bears' states until it calls setOstrovanPhase again. Everything is
 * shared through state.fight: phaseTime first times the platforms' return or the missile phase,
 * and toggle passes turns between missile sides and bears. The coordinator has to be opened before
 * assignActors, as opening resets the fight, and the bears have to be assigned before a phase is
 * set, or no bear receives its pattern.
 */
#include "actors/ostrovanboss/coordinator.h"

#include <algorithm>

#include "actors/homingmissile.h"
#include "actors/mech/fallingplatform.h"
#include "actors/ostrovanboss/bear.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/bosshealthbar.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/shipdustfx.h"

namespace actors::ostrovanboss {

constinit State state;

const drune::types::Vec2i ovfpPoints[kPlatforms] = {
    {104, 872}, {144, 856}, {171, 840}, {224, 832}, {277, 840}, {304, 856}, {328, 872},
};
const uint8_t ovfpKinds[kPlatforms] = {2, 1, 2, 0, 2, 1, 2};
// One row of three per phase, in phase order: phase 2 at difficulty 1 reads index 2 * 3 + 1 = 7,
// which is 720 frames.
const int64_t maxPhaseTimes[kPhases * 3] = {
    0, 0, 0, 300, 480, 600, 600, 720, 765, 480, 780, 960, 600, 720, 765, 480, 780, 960,
};
const int64_t missileIntervals[3] = {175, 150, 130};

namespace {

namespace fp = actors::fallingplatform;
namespace player = systems::player;
namespace camera = drune::systems::camera;
using drune::systems::System;
using drune::types::Vec2f;

constexpr uint16_t kFlashColour = 32351;
constexpr uint32_t kFlashLayers = 10;
constexpr uint16_t kSfxTeleportIn = 157, kSfxTeleportOut = 158;
constexpr uint16_t kMissileAngle = 16000;
constexpr int64_t kFinaleDelay = 160, kFinaleMissileGap = 180, kFinaleMissileFloor = 29;
constexpr int32_t kLowInArena = 896;  // pixels: the finale's missiles come while the player's feet are below
constexpr int64_t kGoSignalTime = 240, kFinaleStart = 60, kFinaleMissileStart = 120, kSkippedFinale = 60;
constexpr uint8_t kKickCooldown = 120;
constexpr int64_t kPairDelay = 20;

Fight& fight() { return state.fight; }

// Tables by difficulty read within them, whatever the options hold.
int difficulty() { return std::min<int>(savedata::opts.difficulty, 2); }
// Both indices are clamped, so a phase past the last reads the last row instead of running off the
// table.
int64_t phaseTimeOf(uint8_t phase) { return maxPhaseTimes[std::min<int>(phase, kPhases - 1) * 3 + difficulty()]; }
int64_t missileInterval() { return missileIntervals[difficulty()]; }

// Pixels to the 24.8 fixed point that actor positions use.
Vec2f px(int32_t x, int32_t y) { return {x * 256, y * 256}; }

void fireMissile(int32_t x, int32_t y, int64_t delay) {
    actors::homingmissile::fire(px(x, y), kMissileAngle, delay, actors::homingmissile::kTurnRate);
}

// Walks the whole actor list and knows a missile by its impl pointer, so a missile fired by
// anything else counts too.
bool missileInFlight() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::homingmissile::HomingMissileImpl) return true;
    return false;
}

template <class F>
void eachBear(F f) {
    // A bear that was never assigned or is already gone gives null and is skipped, so callers need
    // no check of their own.
    for (ActorRef r : {fight().bearA, fight().bearB})
        if (Actor* b = r.get()) f(b);
}

void createPlatforms() {
    for (int i = 0; i < kPlatforms; ++i) {
        // The kind goes in from bit 2 of the spawn parameter, so kind 2 is passed as 8.
        Actor* p = systems::actors::createImpl(&fp::FallingPlatformImpl, px(ovfpPoints[i].x, ovfpPoints[i].y),
                                               static_cast<uint32_t>(ovfpKinds[i]) << 2);
        fight().platforms[i] = ActorRef(p);
        if (!p) continue;
        // The platforms are kept from despawning because the fight holds them by reference and
        // calls them back phase after phase. They start deactivated and wait for platformReturn.
        fp::setUndespawnable(p, true);
        fp::deactivate(p);
    }
}

void activatePlatform(int i) {
    if (Actor* p = fight().platforms[i].get()) fp::activate(p);
}

// The platforms come back in pairs over the phase's last 30 frames, the
// outer pair first, the middle one last.
void platformReturn() {
    // The cases match exact values, so the countdown has to start above 30 for every pair to
    // return. From 300, the outer pair comes after 270 frames and the middle platform after 300.
    switch (--fight().phaseTime) {
    case 30: activatePlatform(0), activatePlatform(6); break;
    case 20: activatePlatform(1), activatePlatform(5); break;
    case 10: activatePlatform(2), activatePlatform(4); break;
    case 0: activatePlatform(3); break;
    default: break;
    }
}

void beatenBear() {
    // All seven drop, not just the one that hit, so the next beatable phase starts with the pit
    // empty and platformReturn can bring them back.
    for (ActorRef r : fight().platforms)
        if (Actor* p = r.get()) fp::fallAndDeactivate(p);
    --fight().health;
    systems::bosshealthbar::setValue(fight().health);
}

void startEndScript() {
    // A script already running is not interrupted. The flag makes update try again each frame
    // until that script has ended.
    if (systems::cutscene::scriptInProgress()) {
        fight().endScriptPending = true;
        return;
    }
    fight().endScriptPending = false;
    starters::runRumblyCaveBattleOver();
}

// Phases 1 and 3: once the platforms are all back, the bear that can be
// beaten is beaten on the first frame of its daze; its recovery ends the phase.
void beatablePhase(Actor* bear, uint8_t next) {
    // Nothing below runs while platforms are still returning, so a daze that begins in that time
    // is past its first frame later and costs no health.
    if (fight().phaseTime > 0) {
        platformReturn();
        return;
    }
    if (!bear) return;
    const View v = view(bear);
    if (v.state == bsDazed && v.timer == 60) beatenBear();
    else if (v.state == bsRecover && v.timer == 1) setOstrovanPhase(next);
}

void countDownPhase(uint8_t next) {
    // Decrements before testing, so a phase of 600 frames ends on its 600th update.
    if (--fight().phaseTime <= 0) setOstrovanPhase(next);
}

void missiles() {
    Fight& f = fight();
    // At difficulty 1 the interval is 150 and the phase lasts 720 frames, so missiles come at
    // frames 150, 300, 450 and 600; the next would fall at 750, after the phase has ended.
    if (--f.missileTimer >= 1) return;
    f.toggle = !f.toggle;
    // Every second missile starts above the player; the others start at a random column from 96 to
    // 336.
    const int32_t x = f.toggle ? player::bodyCenter(player::state.body).x : 96 + korri::utils::randomBelow(241);
    fireMissile(x, kMissileRow, 0);
    f.missileTimer = missileInterval();
}

void missilePairs() {
    Fight& f = fight();
    if (--f.missileTimer >= 1) return;
    f.toggle = !f.toggle;
    // The two ranges meet at 216, so the pair covers 96 to 336 with one missile in each half.
    const int32_t left = 96 + korri::utils::randomBelow(121);
    const int32_t right = 216 + korri::utils::randomBelow(121);
    if (difficulty() == 0) {
        fireMissile(f.toggle ? left : right, kMissileRow, 0);
    } else {
        // Both are created now, but one waits 20 frames longer, and toggle swaps which side is
        // late from pair to pair.
        fireMissile(left, kMissileRow, f.toggle ? 0 : kPairDelay);
        fireMissile(right, kMissileRow, f.toggle ? kPairDelay : 0);
    }
    f.missileTimer = missileInterval();
}

void finale() {
    Fight& f = fight();
    Actor* a = f.bearA.get();
    Actor* b = f.bearB.get();
    // The go signal is the bears' arrived flag, which the finale pattern spends on a grenade
    // volley. With toggle false, bear B gets it and bear A's is cleared; 240 frames later they
    // swap.
    if (--f.finaleTimer < 1) {
        if (a) setArrived(a, f.toggle);
        if (b) setArrived(b, !f.toggle);
        f.finaleTimer = kGoSignalTime;
        f.toggle = !f.toggle;
    }
    if (difficulty() >= 1) {
        if (missileInFlight()) {
            // While a missile exists the timer is held at 29 or more, so the next one cannot
            // follow the moment the last is gone.
            f.missileTimer = std::max(f.missileTimer - 1, kFinaleMissileFloor);
        } else if (f.missileTimer < 1 && (player::state.body.y >> 8) + player::state.body.h > kLowInArena) {
            const drune::types::Vec2i from = f.toggle ? ptOstrovanMissileSpawnL : ptOstrovanMissileSpawnR;
            fireMissile(from.x, from.y, kFinaleDelay);
            f.missileTimer = kFinaleMissileGap;
        } else {
            // The timer may run below zero while the player stays high. The next missile then
            // comes on the first frame the player's feet drop below the limit.
            --f.missileTimer;
        }
    }
    if (f.phaseTime > 0) {
        platformReturn();
        return;
    }
    // Any frame of the daze will do here, unlike in beatablePhase, because the phase changes in
    // the same update and the beating cannot be counted twice.
    const bool beaten = (a && view(a).state == bsDazed) || (b && view(b).state == bsDazed);
    if (!beaten) return;
    beatenBear();
    setOstrovanPhase(phWaiting);
    startEndScript();
}

void update(System*) {
    Fight& f = fight();
    // Comes before the phase switch and does not depend on the phase, since the fight is already
    // back in phWaiting when a script is pending.
    if (f.endScriptPending && !systems::cutscene::scriptInProgress()) startEndScript();
    switch (f.phase) {
    case phGrenadierAndShooter: beatablePhase(f.bearB.get(), phMissiles); break;
    case phMissiles:
        missiles();
        countDownPhase(phSwapped);
        break;
    case phSwapped: beatablePhase(f.bearA.get(), phMissilePairs); break;
    case phMissilePairs:
        missilePairs();
        countDownPhase(phFinale);
        break;
    case phFinale: finale(); break;
    default: break;
    }
    Actor* a = f.bearA.get();
    Actor* b = f.bearB.get();
    if (a && b) focusCameraBetween(a, b);
}

void draw(System*) {}

const char* getName() { return "ostrovanBossCoordinator"; }

constexpr drune::systems::SystemProcs ostrovanBossCoordinator_Procs = {
    .draw = draw, .update = update, .close = ostrovanBossCoordinator_close, .getName = getName};

void placeBear(Actor* bear, drune::types::Vec2i topLeft, uint8_t pattern) {
    // setPattern comes after the move because it forces the bear into idle and clears arrived. The
    // cooldown keeps kickZone from reporting the player while it is above zero.
    placeInAir(bear, px(topLeft.x, topLeft.y));
    setPattern(bear, pattern);
    setKickCooldown(bear, kKickCooldown);
}

}  // namespace

void openOstrovanBossCoordinator() {
    System* s = drune::systems::newSystem<System>(&ostrovanBossCoordinator_Procs);
    state.ostrovanBossCoordinator = s;
    state.fight = {};
    systems::shipdustfx::loadShipDust();
    setOstrovanPhase(phWaiting);
    createPlatforms();
    state.ostrovanBossFightActive = true;
    fight().health = kFightHealth;
    // Added last, once the phase, platforms and health are set, so the first update sees a
    // complete fight.
    drune::systems::addSystem(s);
}

void assignActors(Actor* bearA, Actor* bearB) {
    fight().bearA = ActorRef(bearA);
    fight().bearB = ActorRef(bearB);
}

void setOstrovanPhase(uint8_t phase) {
    Fight& f = fight();
    Actor* a = f.bearA.get();
    Actor* b = f.bearB.get();
    switch (phase) {
    case phWaiting: eachBear([](Actor* bear) { setPattern(bear, ptPassive); }); break;
    case phGrenadierAndShooter:
        if (a) setPattern(a, ptGrenadier);
        if (b) setPattern(b, ptShooter);
        break;
    case phMissiles:
    case phMissilePairs:
        f.missileTimer = missileInterval();
        // The bears are hidden where they stand and keep their bodies, which teleportEffects reads
        // to place the dust.
        hideActors();
        teleportEffects(kSfxTeleportOut);
        break;
    case phSwapped:
        if (a) placeBear(a, {174, 848}, ptShooter);
        if (b) placeBear(b, {274, 848}, ptGrenadier);
        // Follows both placeBear calls, so the dust rises at the new positions.
        teleportEffects(kSfxTeleportIn);
        break;
    case phFinale:
        f.finaleTimer = kFinaleStart;
        f.missileTimer = kFinaleMissileStart;
        if (a) {
            placeBear(a, {192, 848}, ptFinale);
            // Bear A on the left faces left and bear B on the right faces right, back to back, the
            // facings the finale pattern turns them to.
            setFacingRight(a, false);
        }
        if (b) {
            placeBear(b, {240, 848}, ptFinale);
            setFacingRight(b, true);
        }
        teleportEffects(kSfxTeleportIn);
        break;
    default: break;
    }
    f.phase = phase;
    f.phaseTime = phaseTimeOf(phase);
}

void skipToOstrovanFinale() {
    setOstrovanPhase(phFinale);
    // Has to follow setOstrovanPhase, which writes the full phase time. From 60, the first
    // platforms return after 30 frames.
    fight().phaseTime = kSkippedFinale;
}

void hideActors() {
    eachBear([](Actor* bear) { setState(bear, bsHidden); });
}

void teleportEffects(uint16_t sound) {
    camera::bgFlash(kFlashColour, 2, 2, kFlashLayers);
    // Two slots are enough because eachBear visits at most two bears. With none, the dust is
    // skipped but the flash, shake and sound still play.
    uint64_t at[2];
    int n = 0;
    eachBear([&](Actor* bear) {
        at[n++] = systems::shipdustfx::packPosition(static_cast<uint32_t>(bear->body.x >> 8),
                                                    static_cast<uint32_t>(bear->body.y >> 8));
    });
    if (n) systems::shipdustfx::createShipDustTallBursts(at, n, 1);
    camera::shake(512, 64);
    drune::audio::playSound(sound);
}

bool inBearsFight() { return state.ostrovanBossCoordinator && fight().phase != phWaiting; }

void ostrovanBossCoordinator_close(System* sys) {
    // Needs the references that the reset at the end clears, so the bears are destroyed first.
    eachBear([](Actor* bear) { systems::actors::destroyActor(bear); });
    systems::shipdustfx::unloadShipDust();
    state.ostrovanBossFightActive = false;
    if (sys) sys->procs = nullptr;
    state.ostrovanBossCoordinator = nullptr;
    state.fight = {};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(575, actors_ostrovanboss, moduleInit)
WENDLE_MODULE_STATE(actors_ostrovanboss, state)

}  // namespace actors::ostrovanboss

void openOstrovanBossCoordinator() { actors::ostrovanboss::openOstrovanBossCoordinator(); }
