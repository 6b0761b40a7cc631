// One frame of each of the Wytchberg's worms in the game's own level 46.
// The giant worm: its head sent up again and again in the scene's scripted
// mode, the camera over the pit with the ground line on the screen; timed:
// the update, the draw, the line-match interrupt that hides its sprites
// below the ground and the vertical-blank hook that shows them again.
// The nest's worm: reaching out to the full length of its path toward the
// player standing at the nest; timed: the update and draw.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/bolly/bolly.h"
#include "actors/davo/davo.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/irq.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/leveldata.h"
#include "systems/world.h"
#include "wendle/main.h"

namespace {

namespace davo = actors::davo;
namespace bolly = actors::bolly;
using systems::actors::Actor;

constexpr int kLevel = 46;
constexpr uint16_t kNestKind = 67;

void openLevel() {
    systems::world::openWorldSys(systems::levels::levelList[kLevel], kLevel, false);
    openCameraSys();
    openActorSys();
    openDebrisSys();
}

void BM_GiantWormRising(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    openLevel();
    Actor* head = systems::actors::createImpl(&davo::DavoImpl, {0, 0}, 0);
    davo::Davo& d = systems::actors::dataOf<davo::Davo>(head);
    d.scripted = 1;
    d.riseLimit = 700 * 256;
    // The camera over the pit, the ground line (927) on the screen's lower
    // half; the player out of the worm's way.
    drune::systems::camera::setCameraTarget({296 * 256, 860 * 256});
    const auto upkeep = [&] {
        benchactors::keepPlayer(150, 860);
        if (d.state == davo::dsResting) davo::setState(head, davo::dsRising);
    };
    benchactors::settle(60, upkeep);
    int hidden = 0;
    for (auto _ : st) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        korri::irq::dispatch(korri::irq::iiVCount);
        const bool hid = davo::state.activeDavoVcounted;
        if (customVBlank) customVBlank();
        st.PauseTiming();
        hidden += hid ? 1 : 0;
        upkeep();
        drune::objs::oamUpdate();
        st.ResumeTiming();
    }
    // The share of frames in which the interrupt hid the sprites below the ground.
    st.counters["hideRan"] = benchmark::Counter(hidden, benchmark::Counter::kAvgIterations);
    korri::modules::runAll();
}
BENCHMARK(BM_GiantWormRising);

void BM_NestWormAtFullReach(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    openLevel();
    const systems::levels::LevelData* level = systems::levels::levelList[kLevel];
    const systems::levels::SpawnInfo* nestInfo = nullptr;
    for (int64_t i = 0; i < level->spawnCount; ++i)
        if (level->spawns[i].kind == kNestKind) nestInfo = &level->spawns[i];
    benchactors::keepPlayer(100, 1504);
    Actor* nest = systems::actors::createImpl(
        &bolly::BollyNestImpl, {static_cast<int32_t>(nestInfo->x * 256), static_cast<int32_t>(nestInfo->y * 256)},
        static_cast<uint32_t>(nestInfo->spawnParam));
    // The player at the nest's mouth: the worm reaches as far as it can.
    const int32_t cx = (nest->body.x >> 8) + 16, bottom = (nest->body.y >> 8) + 32;
    const auto upkeep = [&] {
        benchactors::keepPlayer(cx - 8, bottom);
        systems::player::state.center = systems::player::bodyCenter(systems::player::state.body);
    };
    benchactors::settle(240, upkeep);
    benchactors::frames(st, upkeep);
    st.counters["progressPx"] = systems::actors::dataOf<bolly::BollyNest>(nest).progress / 256;
    st.counters["actors"] = benchactors::live(&bolly::BollySegmentImpl) + benchactors::live(&bolly::BollyHeadImpl) + 1;
    korri::modules::runAll();
}
BENCHMARK(BM_NestWormAtFullReach);

}  // namespace
