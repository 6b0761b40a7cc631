// The spawner on a level of 364 records (the largest level's count), spread
// over a 4096 x 1024-pixel level in rows, with a kind that only counts. The
// camera sweeps along the level, so actors are made and removed as it goes.
// FullUpdate: one full pass (every record visited once), as a level's show
// runs it. Pass: one frame's pass (64 records), the camera moving 4 pixels a
// frame. Both include giving the removed actors' slots back to the pool.
#include <benchmark/benchmark.h>

#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace {

namespace levels = systems::levels;
namespace spawners = systems::spawners;
using systems::actors::Actor;

constexpr int kRecords = 364;
constexpr int kWidth = 4096;
constexpr int kHeight = 1024;

const char* name() { return "Counting"; }
void create(Actor* a, uint32_t) { a->body.w = a->body.h = 16; }
void nothing(Actor*) {}
constexpr systems::actors::ActorImpl CountingImpl = {
    .getName = name, .create = create, .destroy = nothing, .update = nothing, .draw = nothing};

levels::SpawnRect around(int64_t x, int64_t y, int64_t w, int64_t h) {
    return {static_cast<int16_t>(x - w), static_cast<int16_t>(y - h), static_cast<int16_t>(x + w),
            static_cast<int16_t>(y + h)};
}

struct Level {
    test::FakeHost host;
    std::vector<levels::SpawnInfo> entities;
    levels::LevelData level{};
    Level() {
        for (int i = 0; i < kRecords; ++i) {
            const int64_t x = 40 + (i % 91) * 44, y = 100 + (i / 91) * 220;
            entities.push_back({.x = x, .y = y, .nearRect = around(x, y, 220, 180), .farRect = around(x, y, 272, 232),
                                .kind = 3});
        }
        level.width = kWidth / 16;
        level.height = kHeight / 16;
        level.spawns = entities.data();
        level.spawnCount = kRecords;
        levels::levelList[0] = &level;
        host.install();
        korri::modules::runAll();
        systems::world::state.width = level.width;
        systems::world::state.height = level.height;
        openActorSys();
        openSpawnerSys(0);
        for (int i = 0; i < kRecords; ++i) spawners::state.spawners[i].impl = &CountingImpl;
    }
    ~Level() { levels::levelList[0] = nullptr; }
};

// What the actor system does at the end of its update: destroyed slots go
// back to the free list.
void reclaim() {
    systems::actors::pool.reclaim([](const Actor& a) { return a.impl == nullptr; });
}

// Camera x along the level, back and forth.
int32_t sweep(int64_t frame) {
    const int64_t span = kWidth - 320;
    const int64_t t = (frame * 4) % (2 * span);
    return static_cast<int32_t>(160 + (t < span ? t : 2 * span - t));
}

void BM_FullUpdate(benchmark::State& state) {
    Level level;
    int64_t frame = 0;
    for (auto _ : state) {
        drune::systems::camera::cameraCenter = {sweep(frame), 400};
        frame += 60;  // a level entered somewhere else each time
        spawners::fullUpdate();
        reclaim();
    }
}
BENCHMARK(BM_FullUpdate);

void BM_Pass(benchmark::State& state) {
    Level level;
    int64_t frame = 0;
    for (auto _ : state) {
        drune::systems::camera::cameraCenter = {sweep(frame++), 400};
        spawners::pass();
        reclaim();
    }
}
BENCHMARK(BM_Pass);

}  // namespace
