// One frame of the Zootel (the game's own level 53) with every species
// captured, the player standing on one of its floors: the spawner's twins of
// that floor (those built so far; the rest stand in) and the keeper, with
// the world, camera, spawner and effects systems a level opens. Timed: every
// system's update and draw (actor_frame.h); the argument picks the floor.
#include <benchmark/benchmark.h>

#include <iterator>

#include "actor_frame.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/dazefx.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace {

constexpr int kZootel = 53;

struct Place {
    int32_t x, feet;
};
// The lobby, the bawas' floor, the water exhibit's floor.
constexpr Place kPlaces[] = {{760, 1936}, {1120, 1680}, {1200, 1168}};

void BM_ZootelFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::sav.capturedSpecies = (1u << 19) - 1;
    savedata::sav.fishKindsCaught = (1u << 12) - 1;
    const Place at = kPlaces[st.range(0)];
    systems::world::openWorldSys(kZootel, false);
    openCameraSys();
    openActorSys();
    openCaptureSys();
    openSplatFxSys();
    openDebrisSys();
    openDazeFxSys();
    auto keep = [&] {
        benchactors::keepPlayer(at.x - 7, at.feet);
        drune::systems::camera::cameraOffset = {at.x - 160, at.feet - 120};
        drune::systems::camera::cameraCenter = {at.x, at.feet - 30};
    };
    keep();
    openSpawnerSys(kZootel);
    systems::spawners::fullUpdate();
    benchactors::settle(60, keep);
    benchactors::frames(st, keep);
    int live = 0;
    for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) ++live;
    st.counters["actors"] = live;
}
BENCHMARK(BM_ZootelFrame)->DenseRange(0, static_cast<int>(std::size(kPlaces)) - 1);

}  // namespace
