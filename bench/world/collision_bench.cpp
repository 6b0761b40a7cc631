// A thousand moveX or moveY calls of a player-sized body walking and falling
// over a 64 x 64-cell map of rolling hills: gentle and steep slopes, their
// continuation and hill-top cells, walls and one-way ledges. Each iteration
// is one thousand calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "systems/world.h"

namespace {

namespace world = systems::world;

constexpr int kSize = 64;

struct Hills {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kSize * kSize);
    world::LevelData level{};
    Hills() {
        // A repeating 8-cell profile: flat, gentle up (16, 17), continuation,
        // hill top, steep down (24 mirrored steep), flat; ground below.
        const uint8_t surface[8] = {1, 16, 17, 18, 26, 24, 1, 19};
        for (int x = 0; x < kSize; ++x) {
            const int top = 40 - (x % 16 < 8 ? 0 : 1);
            cells[static_cast<size_t>(top * kSize + x)] = surface[x % 8];
            for (int y = top + 1; y < kSize; ++y) cells[static_cast<size_t>(y * kSize + x)] = 1;
            if (x % 11 == 0) cells[static_cast<size_t>((top - 4) * kSize + x)] = 2;   // one-way ledges
            if (x % 23 == 0) cells[static_cast<size_t>((top - 1) * kSize + x)] = 34;  // wall slopes
        }
        level.width = kSize;
        level.height = kSize;
        level.cells = cells.data();
        world::loadCells(&level);
    }
};

void BM_MoveX(benchmark::State& state) {
    Hills hills;
    world::Body body{10 * 4096, 36 * 4096, 14, 27};
    int32_t dx = 400;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const world::CellFlags f = world::moveX(body, dx, world::cfSolid);
            if (f & world::cfSolid) dx = -dx;
            benchmark::DoNotOptimize(f);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveX);

void BM_MoveY(benchmark::State& state) {
    Hills hills;
    world::Body body{10 * 4096, 30 * 4096, 14, 27};
    int32_t dy = 900;
    int x = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int32_t y0 = body.y;
            const world::CellFlags f = world::moveY(body, dy, world::cfSolid | world::cfOneWay);
            if (body.y == y0 || (f & (world::cfSolid | world::cfOneWay))) {  // landed: up again, one cell on
                body.y = 30 * 4096;
                body.x = ((x = (x + 1) % kSize)) * 4096;
            }
            benchmark::DoNotOptimize(f);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveY);

}  // namespace

BENCHMARK_MAIN();
