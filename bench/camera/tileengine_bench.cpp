// The tile engine's per-frame work (update and draw) while the camera moves
// diagonally 8 pixels a frame over the tests' synthetic 256 x 256-cell map of
// about 700 different tiles: one column and one row stream in and out every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "fake_host.h"
#include "korri/kit/pal_manager.h"
#include "tests/support/synthetic_level.h"

namespace {

namespace te = drune::systems::tileengine;
namespace cam = drune::systems::camera;

void BM_TileEngineDiagonalScroll(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::kit::pal_manager::moduleInit();
    drune::systems::moduleInit();
    te::moduleInit();
    camtest::Level level;
    openTileEngineSys(camtest::kMapSize, camtest::kMapSize, level.tiles.data(), level.map.data(),
                      level.palette.data(), 512, camtest::kStartTid);
    cam::cameraOffset = {0, 0};
    te::populate();
    int32_t x = 0, y = 0;
    for (auto _ : state) {
        x += 8;
        y += 8;
        cam::cameraOffset = {x, y};
        te::update();
        te::draw();
    }
    state.SetLabel("per frame: one column and one row streamed");
    drune::systems::moduleInit();
}
BENCHMARK(BM_TileEngineDiagonalScroll);

}  // namespace
