// One frame of the bear duo's finale on the hardest setting in the jungle
// core's arena: the coordinator, both bears guarding their sides (volleys of
// grenades on the go signal, shots), the seven platforms, the bar, a homing
// missile after the player low in the arena, and three grenades in the air.
// Timed: the systems' update and draw. Untimed, each frame: the player kept
// unhurt on the left ledge, a missile fired again once the last has burst,
// and grenades thrown again while fewer than three fly.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/grenade.h"
#include "actors/homingmissile.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/coordinator.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"
#include "systems/explosions.h"
#include "systems/leveldata.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"

namespace {

namespace ob = actors::ostrovanboss;
namespace gr = actors::grenade;
namespace hm = actors::homingmissile;
using systems::actors::Actor;

constexpr int kCoreLevel = 38;

void keepPlayer() { benchactors::keepPlayer(80, 960); }  // the left ledge, low in the arena

void topUp() {
    keepPlayer();
    if (!benchactors::live(&hm::HomingMissileImpl)) hm::fire({336 * 256, 752 * 256}, 16000, 0);
    for (int n = benchactors::live(&gr::GrenadeImpl); n < 3; ++n)
        gr::throwGrenade({(200 + 20 * n) * 256, 860 * 256}, {-300 + 300 * n, -700}, 90);
}

void BM_BearsFinaleFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::opts.difficulty = 2;
    systems::world::openWorldSys(systems::levels::levelList[kCoreLevel], kCoreLevel, false);
    openCameraSys();
    openActorSys();
    openExplosionSys();
    openShipDustFxSys();
    openBossHealthbarSys();
    openDazeFxSys();
    keepPlayer();
    openOstrovanBossCoordinator();
    Actor* a = systems::actors::createImpl(&ob::BossBearImpl, {165 * 256, 870 * 256}, 0);
    Actor* b = systems::actors::createImpl(&ob::BossBearImpl, {261 * 256, 870 * 256}, (1 << 2) | 1);
    ob::assignActors(a, b);
    systems::bosshealthbar::show(ob::kFightHealth);
    ob::skipToOstrovanFinale();
    benchactors::settle(120, topUp);  // the platforms back and the bears on the ground
    int64_t sprites = 0;
    benchactors::frames(st, [&] {
        sprites += drune::objs::kObjCount - drune::objs::objNum;
        topUp();
    });
    st.counters["phase"] = ob::state.fight.phase;
    st.counters["grenades"] = benchactors::live(&gr::GrenadeImpl);
    st.counters["missiles"] = benchactors::live(&hm::HomingMissileImpl);
    st.counters["sprites a frame"] = benchmark::Counter(static_cast<double>(sprites), benchmark::Counter::kAvgIterations);
    korri::modules::runAll();
}
BENCHMARK(BM_BearsFinaleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
