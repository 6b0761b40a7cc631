// One frame of the core boss's fight at its busiest, in the core's level:
// every part the level places (the face with its laser going round, the
// veins, the fourteen tail spikes on the last lap's timetable, the shards,
// the tail), the drill hull drilling into the core, the flesh's laser glow
// and hurt flash and the shards' heat blended every frame, the health bar.
// Timed: the systems' update and draw. Untimed, each frame: the player kept
// unhurt by the core floor, the hurt flash started again when it ends, and
// the health held above the drill's floor.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/biggie/biggie.h"
#include "actors/biggie/lasers.h"
#include "actors/biggie/parts.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace {

namespace bg = actors::biggie;
using systems::actors::Actor;

constexpr int kCoreLevel = 7;

// By the core floor's west end, the tail spikes below and the big shard and
// the face to the right; the camera held on him.
void keepPlayer() {
    benchactors::keepPlayer(820, 608);
    drune::systems::camera::cameraCenter = {820, 600};
    drune::systems::camera::cameraOffset = {820 - 160, 600 - 90};
}

void topUp() {
    keepPlayer();
    if (bg::sys()->hurtFlash == 0) bg::sys()->hurtFlash = bg::kHurtFlashFrames;
    if (bg::state.biggieHealth < 10) bg::state.biggieHealth = bg::kFullHealth;
}

void BM_BiggieArenaFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    systems::world::openWorldSys(systems::levels::levelList[kCoreLevel], kCoreLevel, false);
    openCameraSys();
    openActorSys();
    keepPlayer();
    bg::state.biggieLaps = 3;
    openSpawnerSys(kCoreLevel);
    systems::spawners::fullUpdate();
    systems::actors::createImpl(&bg::LaserDrillSimpleHullImpl, {1072 * 256, 520 * 256}, 0);
    systems::world::setSwitch(3, true);
    bg::biggieStartFire();
    benchactors::settle(120, topUp);  // the laser round and the drill under way
    int64_t sprites = 0;
    benchactors::frames(st, [&] {
        sprites += drune::objs::kObjCount - drune::objs::objNum;
        topUp();
    });
    st.counters["actors"] = static_cast<double>(systems::actors::pool.count);
    st.counters["spikes"] = benchactors::live(&bg::BiggieTailSpikeImpl);
    st.counters["drilling"] = bg::sys()->drilling;
    st.counters["sprites a frame"] = benchmark::Counter(static_cast<double>(sprites), benchmark::Counter::kAvgIterations);
    korri::modules::runAll();
}
BENCHMARK(BM_BiggieArenaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
