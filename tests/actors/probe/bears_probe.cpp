// The bear duo's fight in the jungle core's arena (the game's own level 38),
// saved at the ledge over it (point 405) and opened at the pillar, on the middle
// difficulty, unable to die. The probe does what the fight's opening script
// will do: the player is left over the pillar in the arena's middle and the
// camera held to the arena, the two bears teleport in (drawn thin and tall
// for a few frames, then made again as they are), the coordinator opens with
// the bar of 20 and the fight starts. Each time a phase's platforms are all back the player is
// put on the middle platform over the arena's centre, where the shooter
// stands (the finale's second bear too): the platform shakes, falls on the
// bear and beats it. The end script's stand-in logs its name when the last
// bear falls.
#include <cstdio>
#include <cstdlib>

#include "actors/mech/fallingplatform.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/coordinator.h"
#include "output/scenes/levellines.h"
#include "savedata.h"
#include "systems/actors.h"
#include "korri/platform.h"
#include "scripts/rumblyjunglescripts.h"
#include "systems/bosshealthbar.h"
#include "systems/cutscene.h"
#include "systems/dazefx.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace ob = actors::ostrovanboss;
namespace player = systems::player;
using systems::actors::Actor;

constexpr int kCoreLevel = 38;
constexpr int kArrival = 405;
// The level opens at the arena's pillar, away from the arrival's trigger on
// the ledge: the probe stages the arrival itself.
constexpr int kArenaPillar = 400;
constexpr int kLanded = 1, kTeleportIn = 40, kArrived = 52;  // frames after the level opens
constexpr int kMiddlePlatform = 3;  // over the pillar's centre, its spawn point the slab's top centre
constexpr int32_t kLandingX = 209, kLandingY = 731;  // where the opening script leaves the player, over the pillar
constexpr uint16_t kCoreQuest = 26;  // active on the way out of the cave: the arena is shown whole

int sinceOpen = 0;
bool fightOpened = false;
uint8_t lastBeatenPhase = 0;
Actor* bearA = nullptr;
Actor* bearB = nullptr;

int32_t px(int32_t pixels) { return pixels * 256; }

Actor* makeBear(int32_t centreX, int32_t feet, uint32_t param) {
    return systems::actors::createImpl(&ob::BossBearImpl, {px(centreX - ob::kBodyWidth / 2), px(feet - ob::kBodyHeight)},
                                       param);
}

void makeBears(bool stretched) {
    if (bearA) systems::actors::destroyActor(bearA);
    if (bearB) systems::actors::destroyActor(bearB);
    bearA = makeBear(176, 912, 0);
    bearB = makeBear(272, 912, (1 << 2) | 1);
    if (stretched) {
        ob::stretch(bearA);
        ob::stretch(bearB);
    }
}

// Puts the player's body with its centre x at `centreX` and its bottom at `bottom`, at rest.
void putPlayer(int32_t centreX, int32_t bottom) {
    player::State& p = player::state;
    p.body.x = px(centreX) - p.body.w * 128;
    p.body.y = px(bottom - p.body.h);
    p.oldPos = {p.body.x, p.body.y};
    p.vel = p.knockbackVel = {};
}

// With the storyboard's dump switch on, each phase and bar change is printed
// with its frame, to choose the shots by.
void traceFight(const ob::Fight& f) {
    static const bool tracing = std::getenv("BEARS_STORYBOARD_DUMP") != nullptr;
    static int lastPhase = -1;
    static int64_t lastHealth = -1;
    if (!tracing || (f.phase == lastPhase && f.health == lastHealth)) return;
    lastPhase = f.phase;
    lastHealth = f.health;
    std::fprintf(stderr, "frame %d (since open): phase %d, bar %lld, phase time %lld\n", sinceOpen, f.phase,
                 static_cast<long long>(f.health), static_cast<long long>(f.phaseTime));
}

void logTheEndScript() {
    static bool logged = false;
    const auto& s = systems::cutscene::currentScript;
    if (logged || s.state == drune::lib::lcoro::csEnded || s.proc != &scripts::rumblyjunglescripts::RumblyCaveBattleOver)
        return;
    logged = true;
    korri::log("The fight's end script runs.");
}

void everyFrame() {
    ++sinceOpen;
    logTheEndScript();
    player::state.invincibilityLock = 1;
    if (sinceOpen == kLanded) {
        putPlayer(kLandingX, kLandingY + player::state.body.h / 2);
        output::scenes::lines::setCameraBounds(-20, 0, 452, 1024);
    }
    if (sinceOpen == kTeleportIn) {
        openOstrovanBossCoordinator();
        makeBears(true);
        ob::assignActors(bearA, bearB);
        ob::teleportEffects(157);
    }
    if (sinceOpen == kArrived) {
        makeBears(false);
        ob::assignActors(bearA, bearB);
        if (!systems::bosshealthbar::state.bossHealthbarSys) openBossHealthbarSys();
        if (!systems::dazefx::state.dazeFxSys) openDazeFxSys();
        systems::bosshealthbar::show(ob::kFightHealth);
        ob::setOstrovanPhase(1);
        fightOpened = true;
    }
    if (!fightOpened || !ob::state.ostrovanBossCoordinator) return;
    const ob::Fight& f = ob::state.fight;
    traceFight(f);
    const bool beatable = f.phase == 1 || f.phase == 3 || f.phase == 5;
    namespace fp = actors::fallingplatform;
    Actor* platform = f.platforms[kMiddlePlatform].get();
    if (beatable && f.phaseTime == 0 && lastBeatenPhase != f.phase && platform &&
        fp::viewOf(platform).state == fp::fsStanding) {
        lastBeatenPhase = f.phase;
        putPlayer(ob::ovfpPoints[kMiddlePlatform].x, static_cast<int32_t>(fp::getRideTop(platform)));
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kCoreLevel,
    .levelPoint = kArenaPillar,
    .beforeLevel =
        [] {
            savedata::opts.difficulty = 1;
            output::scenes::lines::setQuestActive(kCoreQuest);
            savedata::setSavePoint(kArrival);
        },
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || systems::world::state.currentLevelId != kCoreLevel) return;
            everyFrame();
        },
};
