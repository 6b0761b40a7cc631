// One frame of three snapper chains of sixteen segments in one walled room,
// two of them angry (running, turning at the walls), the third calm. Timed:
// the actor system's update and draw. Untimed, each frame: the player is
// kept unhurt where it stands, and a chain whose anger has run out is made
// angry again.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/creatures/snapper.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace {

namespace snapper = actors::snapper;
using systems::actors::Actor;

constexpr int kCells = 64;
constexpr int kFloorRow = 40;
constexpr int kFloorY = kFloorRow * 16;
constexpr int kChains = 3;
constexpr int kAngry = 2;
constexpr uint32_t kSixteen = 16u << 3;

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, kCells - 1};
    Actor* heads[kChains] = {};

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openCaptureSys();
        openSplatFxSys();
        keepPlayer();
        for (int i = 0; i < kChains; ++i)
            heads[i] = systems::actors::createImpl(&snapper::SnapperImpl, {(200 + 300 * i) * 256, (kFloorY - 16) * 256},
                                                   kSixteen | (i & 1));
        for (int i = 0; i < kAngry; ++i) snapper::applyAngriness(heads[i], true);
    }
    static void keepPlayer() { benchactors::keepPlayer(16, kFloorY); }
    void keepAngry() {
        for (int i = 0; i < kAngry; ++i) {
            snapper::Chain& c = snapper::chainOf(snapper::segmentOf(heads[i]).chain);
            if (!c.angry) snapper::applyAngriness(c.head.get(), true);
        }
    }
};

void BM_SnappersFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::settle(60, [&] {
        Scene::keepPlayer();
        scene.keepAngry();
    });
    benchactors::frames(st, [&] {
        Scene::keepPlayer();
        scene.keepAngry();
    });
    st.counters["segments"] = benchactors::live(&snapper::SnapperImpl);
    korri::modules::runAll();
}
BENCHMARK(BM_SnappersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
