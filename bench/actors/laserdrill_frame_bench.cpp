// One frame of the laser drill's chase in its shaft (the game's own level
// 5): the drill chasing the player on the second floor with its mouth
// firing, the shaft's far layer glowing with its per-line scroll table
// filled every frame. Timed: the systems' update and draw and the vertical
// blank's request. Untimed, each frame: the player kept unhurt under the
// drill, and the mouth fired again when it stops.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/visuals.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/visuals/vis_junkyard_laserdrill.h"
#include "systems/world.h"

namespace {

namespace ld = actors::laserdrillboss;
using systems::actors::Actor;

constexpr int kShaftLevel = 5;
Actor* drill = nullptr;

void keepFiring() {
    benchactors::keepPlayer(256, 1200);
    systems::player::state.invincibilityLock = 1;
    if (Actor* m = ld::mouthOf(drill); m && ld::mouthView(m).state == ld::msIdle) ld::chargeAndFire(m, 1, 0, true);
}

void BM_LaserDrillChaseFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    systems::world::openWorldSys(systems::levels::levelList[kShaftLevel], kShaftLevel, false);
    openCameraSys();
    openActorSys();
    openVis_junkyard_laserdrill_sys();
    benchactors::keepPlayer(256, 1200);
    drill = systems::actors::createImpl(&ld::LaserDrillBossImpl, {256 * 256, 1000 * 256}, 0);
    ld::setPhase(drill, 3);
    benchactors::settle(120, keepFiring);
    benchactors::frames(st, [] {
        if (drune::systems::visuals::vblank) drune::systems::visuals::vblank();
        keepFiring();
    });
    st.counters["glow"] = systems::visuals::vis_junkyard_laserdrill::state.laserDrillBGPalBlend;
    st.counters["actors"] = static_cast<double>(systems::actors::pool.count);
    korri::modules::runAll();
}
BENCHMARK(BM_LaserDrillChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
