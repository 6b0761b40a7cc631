// One frame of the zoo's snapper at the most parts its spawn parameter can
// ask for (63, the head among them) crawling to and fro in a room fenced by
// zoo walls: the head writing its path, every segment replaying it. Timed:
// the actor system's update and draw. Untimed, each frame: the player kept
// out of the way.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/zootel/zoo_snapper.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/world.h"

namespace {

namespace sa = systems::actors;
namespace zn = actors::zoo_snapper;

constexpr int kCells = 64;
constexpr int kFloorRow = 11;
constexpr int kFloorY = kFloorRow * 16;
constexpr int kZooWall = 125;

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, kCells - 1};

    Scene() {
        for (int y = 0; y < kFloorRow; ++y)
            room.cells[static_cast<size_t>(y * kCells + 4)] = room.cells[static_cast<size_t>(y * kCells + 40)] = kZooWall;
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openCaptureSys();
        keepPlayer();
        sa::createImpl(&zn::ZooSnapperImpl, {300 * 256, (kFloorY - 16) * 256}, zn::param(zn::kMaxParts, false));
    }
    static void keepPlayer() {
        benchactors::keepPlayer(800, kFloorY);
        drune::systems::camera::cameraOffset = {200, kFloorY - 120};
    }
};

void BM_ZooSnapperFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::settle(300, Scene::keepPlayer);  // the path ring full
    benchactors::frames(st, Scene::keepPlayer);
    st.counters["parts"] = benchactors::live(&zn::ZooSnapperImpl);
    korri::modules::runAll();
}
BENCHMARK(BM_ZooSnapperFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
