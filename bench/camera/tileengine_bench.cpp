// The tile engine's per-frame work (update and draw) while the camera moves
// diagonally 8 pixels a frame over a 256 x 256-cell map of 700 different
// tiles: one column and one row stream in and out every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "fake_host.h"
#include "korri/kit/pal_manager.h"

namespace {

namespace te = drune::systems::tileengine;
namespace cam = drune::systems::camera;

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352D;
    x ^= x >> 15;
    x *= 0x846CA68B;
    x ^= x >> 16;
    return x;
}

void BM_TileEngineDiagonalScroll(benchmark::State& state) {
    constexpr int kSize = 256;
    constexpr int kStartTid = 16;
    test::FakeHost host;
    host.install();
    korri::kit::pal_manager::moduleInit();
    drune::systems::moduleInit();
    te::moduleInit();
    std::vector<uint8_t> tiles(700 * 32);
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(hash(static_cast<uint32_t>(i)));
    std::vector<uint32_t> map(kSize * kSize);
    for (uint32_t i = 0; i < map.size(); ++i) map[i] = (kStartTid + hash(i) % 700) | (hash(i + 1) & 0xFC000000u);
    std::vector<uint16_t> palette(256, 0x1234);
    openTileEngineSys(kSize, kSize, tiles.data(), map.data(), palette.data(), 512, kStartTid);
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
