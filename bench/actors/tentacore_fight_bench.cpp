// One frame of the tentacle core's fight at the top of the outpost basement
// (the game's own level 32): the boss above its arena with three of its
// shade beams open over it, the blocks they drop falling and rolling, and
// the effect blinking over it. Timed: the systems' update and draw. Untimed,
// each frame: the player kept unhurt at the arena's edge, and three beams
// opened again (their blocks cleared) once none is left, so every frame has
// its beams; the boss goes its own way.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/tentacore.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"
#include "systems/debris.h"
#include "systems/leveldata.h"
#include "systems/world.h"

namespace {

namespace tc = actors::tentacore;
namespace ob = actors::obsidian;
using systems::actors::Actor;

constexpr int kBasement = 32;

void keepFighting() {
    benchactors::keepPlayer(1420, 176);
    if (benchactors::live(&tc::TentacoreShadeBeamImpl) > 0) return;
    for (Actor* a = systems::actors::firstActor(); a;) {
        Actor* next = systems::actors::nextActor(a);
        if (a->impl == &ob::BossObsidianImpl) systems::actors::destroyActor(a);
        a = next;
    }
    for (const int32_t x : {1500, 1544, 1588}) {
        Actor* beam = systems::actors::createImpl(&tc::TentacoreShadeBeamImpl, {x * 256, 48 * 256}, 0);
        if (beam) tc::setBeamTimer(beam, 200);
    }
}

void BM_TentacoreFightFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    systems::world::openWorldSys(systems::levels::levelList[kBasement], kBasement, false);
    openCameraSys();
    openActorSys();
    openDazeFxSys();
    openDebrisSys();
    openObsidianSys();
    openBossHealthbarSys();
    benchactors::keepPlayer(1420, 176);
    Actor* boss = systems::actors::createImpl(&tc::TentacoreImpl, {1564 * 256, 100 * 256}, 0);
    tc::startFight(boss);
    benchactors::settle(120, keepFighting);
    benchactors::frames(st, keepFighting);
    st.counters["beams"] = benchactors::live(&tc::TentacoreShadeBeamImpl);
    st.counters["actors"] = static_cast<double>(systems::actors::pool.count);
    korri::modules::runAll();
}
BENCHMARK(BM_TentacoreFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
