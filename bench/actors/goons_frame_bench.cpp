// One frame of twenty-four goons over a floor burning end to end: eight
// walking to and fro between marks, eight of them blocking the player's way
// from two stacks of three, four resting, four idle, all squeaking, with the
// ground flames' seventeen cells alight and its four warning signs up.
// Timed: the systems' update and draw. Untimed, each frame: the player is
// kept unhurt where it stands, the walkers turned round at their marks and
// the fire fed so that every cell keeps burning.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/goonzbomb.h"
#include "actors/npcs/goon.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/world.h"

namespace {

namespace goon = actors::npcs::goon;
namespace bomb = actors::goonzbomb;
using systems::actors::Actor;

constexpr int kCells = 32;
constexpr int kFloorRow = 11;
constexpr int kFloorY = kFloorRow * 16;
constexpr int32_t kStripX = 40;

Actor* makeGoon(int32_t x, int32_t y, uint8_t mode) {
    Actor* a = systems::actors::createImpl(&goon::GoonImpl, {x * 256, y * 256}, 0);
    goon::Goon& g = goon::of(a);
    g.mode = mode;
    g.targetX = x;
    g.targetY = kFloorY - 8;
    g.squeakTimer = 5;
    return a;
}

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, 31};

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openDebrisSys();
        openExplosionSys();
        openGroundFlameSys({kStripX * 256, (kFloorY - 32) * 256});
        goonzbomb_showGroundFlameWarnings();
        goonzbomb_setGroundFlameWarningsTimer(1 << 30);
        goon::state.goonBlockRange = 45;
        keepPlayer();
        for (int i = 0; i < 8; ++i) {
            Actor* w = makeGoon(60 + 40 * i, kFloorY - 8, goon::gmWalkStay);
            goon::of(w).targetX = 60 + 40 * i + (i % 2 ? 80 : -30);
        }
        for (int side = 0; side < 2; ++side) {
            Actor* below = nullptr;
            for (int k = 0; k < 4; ++k) {
                Actor* g = makeGoon(side ? 380 : 120, kFloorY - 8 - 16 * k, below ? goon::gmStandOn : goon::gmWalkStay);
                if (below) goon::of(g).leader = systems::actors::ActorRef(below);
                else goon::of(g).blockSide = side ? goon::bsRightWall : goon::bsLeftWall;
                below = g;
            }
        }
        for (int i = 0; i < 4; ++i) makeGoon(100 + 90 * i, kFloorY - 8, goon::gmWalkRest);
        for (int i = 0; i < 4; ++i) makeGoon(70 + 110 * i, kFloorY - 8, goon::gmIdle);
        feedFire();
    }
    static void keepPlayer() { benchactors::keepPlayer(250, kFloorY); }
    static void feedFire() {
        for (int i = 0; i < bomb::kCells; ++i) {
            uint16_t& c = bomb::getCurFlames()[i];
            if (c < 60) c = static_cast<uint16_t>(150 - 7 * i);
        }
    }
    static void turnWalkers() {
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl != &goon::GoonImpl) continue;
            goon::Goon& g = goon::of(a);
            if (g.mode == goon::gmWalkStay && g.blockSide == goon::bsNone && goon::atTarget(a))
                g.targetX = g.targetX < 256 ? g.targetX + 120 : g.targetX - 120;
            if (g.squeakTimer < 0) g.squeakTimer = 5;
        }
    }
};

void BM_GoonsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    const auto upkeep = [] {
        Scene::keepPlayer();
        Scene::turnWalkers();
        Scene::feedFire();
    };
    benchactors::settle(30, upkeep);
    benchactors::frames(st, upkeep);
    st.counters["goons"] = benchactors::live(&goon::GoonImpl);
    int burning = 0;
    for (int i = 0; i < bomb::kCells; ++i) burning += bomb::getCurFlames()[i] > 0;
    st.counters["burning"] = burning;
    korri::modules::runAll();
}
BENCHMARK(BM_GoonsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
