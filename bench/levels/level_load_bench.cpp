// Opening the largest generated level as a level's show does: the world
// (the cells copied into the live map), the animated tiles, the tile engine
// with its first picture around the player, and the spawner's records. The
// largest level is the one with the most cells, the most entity records among
// those. The time is one whole open.
#include <benchmark/benchmark.h>

#include <string>

#include "drune/systems.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace {

namespace levels = systems::levels;

int largestLevel() {
    int best = 0;
    for (int id = 1; id < levels::kLevelCount; ++id) {
        const auto* a = levels::levelList[id];
        const auto* b = levels::levelList[best];
        const int64_t ca = a->width * a->height, cb = b->width * b->height;
        if (ca > cb || (ca == cb && a->spawnCount > b->spawnCount)) best = id;
    }
    return best;
}

// A level point of the level, for the camera's place.
levels::LevelPoint placeIn(int id) {
    for (int p = 1; p < levels::kLevelPointCount; ++p)
        if (levels::levelPointLevels[p] == id) return levels::levelPoints[p];
    return {160, 90};
}

void BM_OpenLargestLevel(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    const int id = largestLevel();
    const auto at = placeIn(id);
    for (auto _ : state) {
        korri::modules::runAll();
        systems::world::openWorldSys(id, false);
        openAnimtileSys(id);
        drune::systems::tileengine::open(id, drune::systems::animtiles::state.animTilesEnd);
        drune::systems::camera::cameraOffset = {at.x - 160, at.y - 90};
        drune::systems::camera::cameraCenter = {at.x, at.y};
        drune::systems::tileengine::populate();
        openActorSys();
        openSpawnerSys(id);
        systems::spawners::fullUpdate();
        drune::systems::moduleInit();
    }
    const auto* l = levels::levelList[id];
    state.SetLabel("level " + std::to_string(id) + ": " + std::to_string(l->width) + " x " +
                   std::to_string(l->height) + " cells, " + std::to_string(l->spawnCount) + " records");
}
BENCHMARK(BM_OpenLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
