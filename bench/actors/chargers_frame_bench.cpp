// One frame of the ground chargers in one wide room with the player: six
// yaomos charging to and fro through twenty small actors that their charge
// reaches (each hit and none in the way), and four chiggies rolling among
// them. Timed: the actor system's update and draw. Untimed, each frame: the
// player is kept unhurt out of reach, a yaomo that has crashed is set
// charging again and a chiggy that has bounced rolling again, the other way.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/creatures/chiggy.h"
#include "actors/creatures/yaomo.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/dazefx.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace {

namespace yaomo = actors::yaomo;
namespace sa = systems::actors;
using sa::Actor;

constexpr int kCells = 64;
constexpr int kFloorRow = 11;
constexpr int kFloorY = kFloorRow * 16;
constexpr int kYaomos = 6;
constexpr int kTargets = 20;
constexpr int kChiggies = 4;

// A small thing in the way: every contact hit taken, never stopping a charge.
const char* targetName() { return "ChargeTarget"; }
void targetCreate(Actor* a, uint32_t) {
    a->body.w = a->body.h = 16;
    a->flags = sa::afHitByContact;
}
void nothing(Actor*) {}
uint32_t targetHit(Actor*, const sa::HitInfo*) { return 0; }
constexpr sa::ActorImpl TargetImpl = {
    .getName = targetName, .create = targetCreate, .destroy = nothing, .update = nothing, .draw = nothing,
    .hit = targetHit};

// A yaomo that has crashed charges again at once, away from the wall it hit.
void keepCharging() {
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a)) {
        if (a->impl != &yaomo::YaomoImpl) continue;
        yaomo::YaomoData& y = yaomo::dataOf(a);
        if (y.state == yaomo::ysCharge) continue;
        if (y.state == yaomo::ysStunned) y.words.attr1 ^= actors::prop::kHFlip;
        yaomo::makeAngry(a);
    }
}

// A chiggy that has bounced rolls on again the other way.
void keepRolling() {
    namespace chiggy = actors::chiggy;
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a)) {
        if (a->impl != &chiggy::ChiggyImpl) continue;
        chiggy::ChiggyData& c = chiggy::dataOf(a);
        if (c.state == chiggy::csRoll) continue;
        if (c.state == chiggy::csBounced) c.words.attr1 ^= actors::prop::kHFlip;
        c.state = chiggy::csRoll;
        actors::prop::startAnim(c.anim, korri::graphics::animChiggyBall);
    }
}

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, kCells - 1};

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openDustfxSys();
        openDazeFxSys();
        keepPlayer();
        for (int i = 0; i < kTargets; ++i) sa::createImpl(&TargetImpl, {(60 + 44 * i) * 256, (kFloorY - 16) * 256}, 0);
        for (int i = 0; i < kYaomos; ++i)
            sa::createImpl(&yaomo::YaomoImpl, {(80 + 150 * i) * 256, (kFloorY - 11) * 256}, i & 1);
        for (int i = 0; i < kChiggies; ++i)
            sa::createImpl(&actors::chiggy::ChiggyImpl, {(150 + 220 * i) * 256, (kFloorY - 17) * 256}, 0);
        upkeep();
    }
    static void upkeep() {
        keepPlayer();
        keepCharging();
        keepRolling();
    }
    static void keepPlayer() { benchactors::keepPlayer(120, 40); }
};

void BM_ChargersFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::settle(30, Scene::upkeep);
    benchactors::frames(st, Scene::upkeep);
    st.counters["yaomos"] = benchactors::live(&yaomo::YaomoImpl);
    st.counters["targets"] = benchactors::live(&TargetImpl);
    st.counters["chiggies"] = benchactors::live(&actors::chiggy::ChiggyImpl);
    korri::modules::runAll();
}
BENCHMARK(BM_ChargersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
