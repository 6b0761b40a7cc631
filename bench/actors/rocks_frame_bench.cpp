// One frame of forty hard rocks that fall in turn: each waits in the move
// queue until the one before it has landed, then falls, speeding up, onto
// the floor and snaps into the map; and, in a hall under that floor, four
// slide blocks going to and fro along their paths. Timed: every system's
// update and draw (the rocks' system, the actors). Untimed, each frame: a
// rock that has landed is lifted back to its starting place, so that it asks
// again and the queue never empties; the blocks' group is turned over every
// 60 frames; the player is kept where it stands.
#include <benchmark/benchmark.h>

#include <vector>

#include "actor_frame.h"
#include "actors/shardrock/shardrock.h"
#include "actors/slideblock/slideblock.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/world.h"

namespace {

namespace sr = actors::shardrock;
namespace sb = actors::slideblock;
using systems::actors::Actor;

constexpr int kCellsWide = 128, kCellsHigh = 64;
constexpr int kFloorRow = 24, kHallRow = 32, kHallFloorRow = 56;
constexpr int kSlideblocks = 4, kSlideGroup = 1, kTurnOver = 60;
// Two paths: 96 px across and 64 px up.
constexpr systems::levels::Polypoint kAcross[] = {{0, 0}, {96, 0}};
constexpr systems::levels::Polypoint kUp[] = {{0, 64}, {0, 0}};
constexpr systems::levels::Polyline kPaths[] = {{kAcross, 2}, {kUp, 2}};
constexpr int kRocks = 40;
constexpr int kTopPx = 32, kLandedPx = kFloorRow * 16 - 32;

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCellsWide * kCellsHigh);
    systems::levels::LevelData level{};
    std::vector<Actor*> rocks;

    Scene() {
        for (int y = kFloorRow; y < kCellsHigh; ++y)
            for (int x = 0; x < kCellsWide; ++x)
                cells[static_cast<size_t>(y * kCellsWide + x)] = y < kHallRow || y >= kHallFloorRow ? 1 : 0;
        level.width = kCellsWide;
        level.height = kCellsHigh;
        level.cells = cells.data();
        level.polylines = kPaths;
        level.polylineCount = 2;
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openActorSys();
        openShardrockSys(1);
        keepPlayer();
        for (int i = 0; i < kRocks; ++i) {
            const int32_t x = 32 + 48 * i;
            rocks.push_back(systems::actors::createImpl(&sr::HardrockImpl, {(x + 16) * 256, (kTopPx + 16) * 256},
                                                        sr::variantParam(1) | sr::restSlotParam(i)));
        }
        for (int i = 0; i < kSlideblocks; ++i) {
            const uint32_t path = i & 1, kind = i & 1 ? 0 : 1;  // a wide block across, a tall one up
            const int32_t x = 160 + 256 * i, y = kHallFloorRow * 16 - (i & 1 ? 32 : 16);
            systems::actors::createImpl(&sb::SlideblockImpl, {x * 256, y * 256},
                                        sb::kindParam(kind) | sb::polylineParam(path) | sb::groupParam(kSlideGroup));
        }
    }
    static void keepPlayer() { benchactors::keepPlayer(8, kFloorRow * 16); }

    // A landed rock goes back up and stands in the map there.
    // The blocks' group turns over now and then.
    static void turnOver(int64_t frame) {
        if (frame % kTurnOver == 0) systems::world::setSwitch(kSlideGroup, frame / kTurnOver % 2 == 1);
    }

    void liftLanded() {
        for (Actor* r : rocks) {
            if (sr::hardViewOf(r).moving || r->body.y != kLandedPx * 256) continue;
            systems::world::restoreCells({r->body.x >> 8, kLandedPx, (r->body.x >> 8) + 32, kLandedPx + 32});
            r->body.y = kTopPx * 256;
            systems::world::applyCells({r->body.x >> 8, kTopPx, (r->body.x >> 8) + 32, kTopPx + 32}, 1);
        }
    }
};

void BM_HardRocksFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    int64_t waiting = 0, frame = 0, sliding = 0;
    benchactors::frames(st, [&] {
        Scene::keepPlayer();
        scene.liftLanded();
        Scene::turnOver(++frame);
        waiting += sr::state.moveQueueCount;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            sliding += a->impl == &sb::SlideblockImpl && sb::viewOf(a).state != 0;
    });
    st.counters["hard rocks"] = benchactors::live(&sr::HardrockImpl);
    st.counters["slide blocks"] = benchactors::live(&sb::SlideblockImpl);
    st.counters["in the queue a frame"] =
        benchmark::Counter(static_cast<double>(waiting), benchmark::Counter::kAvgIterations);
    st.counters["blocks sliding a frame"] =
        benchmark::Counter(static_cast<double>(sliding), benchmark::Counter::kAvgIterations);
    korri::modules::runAll();
}
BENCHMARK(BM_HardRocksFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
