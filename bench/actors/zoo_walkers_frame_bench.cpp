// One frame of the zoo's walkers and chargers all alert at once: two of each
// of the eight kinds (the ensis, its alpha and the robot ensis, the prison
// bot, the chiggy, the frog and both yaomos) in one room fenced by zoo
// walls, the player standing in every one's sight. Timed: the actor
// system's update and draw. Untimed, each frame: the player kept in place,
// a yaomo that has crashed set charging again and a chiggy that has bounced
// rolling again, the other way.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/zootel/zoo_chiggy.h"
#include "actors/zootel/zoo_ensis.h"
#include "actors/zootel/zoo_frog.h"
#include "actors/zootel/zoo_prisonbot.h"
#include "actors/zootel/zoo_yaomo.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/dazefx.h"
#include "systems/world.h"

namespace {

namespace sa = systems::actors;
namespace zy = actors::zoo_yaomo;
namespace zc = actors::zoo_chiggy;
using sa::Actor;
using sa::ActorImpl;

constexpr int kCells = 64;
constexpr int kFloorRow = 11;
constexpr int kFloorY = kFloorRow * 16;
constexpr int kZooWall = 125;
constexpr int32_t kPlayerLeft = 500;

struct Walker {
    const ActorImpl* kind;
    int32_t dy;  // entity point above the floor
};
const Walker kWalkers[] = {
    {&actors::zoo_ensis::ZooEnsisImpl, 13},      {&actors::zoo_ensis::ZooEnsisAlphaImpl, 13},
    {&actors::zoo_ensis::ZooRoboEnsisImpl, 13},  {&actors::zoo_prisonbot::ZooPrisonBotImpl, 31},
    {&zc::ZooChiggyImpl, 17},                    {&actors::zoo_frog::ZooFrogImpl, 12},
    {&zy::ZooYaomoImpl, 11},                     {&zy::ZooYaomoAlphaImpl, 11},
};

void keepCharging() {
    for (Actor* a = sa::firstActor(); a; a = sa::nextActor(a)) {
        if (a->impl == &zy::ZooYaomoImpl || a->impl == &zy::ZooYaomoAlphaImpl) {
            zy::ZooYaomoData& y = zy::dataOf(a);
            if (y.state != zy::zyDazed || y.timer > 150) continue;
            y.words.attr1 ^= actors::prop::kHFlip;
            y.state = zy::zyCharge;
            actors::prop::startAnim(y.anim, korri::graphics::animYaomoCharge);
        } else if (a->impl == &zc::ZooChiggyImpl) {
            zc::ZooChiggyData& c = zc::dataOf(a);
            if (c.state != zc::zcIdle && c.state != zc::zcWalk) continue;
            c.words.attr1 ^= actors::prop::kHFlip;
            c.state = zc::zcRoll;
            actors::prop::startAnim(c.anim, korri::graphics::animChiggyBall);
        }
    }
}

struct Scene {
    std::vector<uint8_t> cells;
    systems::levels::LevelData level{};

    Scene() : cells(kCells * kCells) {
        for (int x = 0; x < kCells; ++x) cells[kFloorRow * kCells + x] = 1;
        for (int y = 0; y < kFloorRow; ++y) cells[y * kCells + 20] = cells[y * kCells + 44] = kZooWall;
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openActorSys();
        openCaptureSys();
        openDazeFxSys();
        keepPlayer();
        int i = 0;
        for (const Walker& w : kWalkers)
            for (int side = 0; side < 2; ++side, ++i)
                sa::createImpl(w.kind, {(kPlayerLeft + 7 + (side ? 1 : -1) * (30 + 4 * (i / 2))) * 256,
                                        (kFloorY - w.dy) * 256},
                               0);
    }
    static void keepPlayer() {
        benchactors::keepPlayer(kPlayerLeft, kFloorY - 8);
        drune::systems::camera::cameraOffset = {kPlayerLeft - 160, kFloorY - 120};
    }
    static void upkeep() {
        keepPlayer();
        keepCharging();
    }
};

void BM_ZooWalkersFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::settle(60, Scene::upkeep);
    benchactors::frames(st, Scene::upkeep);
    int live = 0;
    for (const Walker& w : kWalkers) live += benchactors::live(w.kind);
    st.counters["walkers"] = live;
    korri::modules::runAll();
}
BENCHMARK(BM_ZooWalkersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
