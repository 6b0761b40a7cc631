// The frame the artificial core's big shard bursts under the final blow:
// its 45 pieces (eight large) made, the shake and the backdrop flash
// started, and the frame's camera and debris update and draw. Untimed,
// between frames: the pieces are ended through the debris update and the
// flash and shake let go, so each burst starts from an empty ring as in the
// game.
#include <benchmark/benchmark.h>

#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "scripts/biggiescripts_internal.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace {

namespace sys = drune::systems;
namespace cam = drune::systems::camera;
namespace debris = systems::debris;
namespace core = scripts::biggiescripts::detail;

constexpr int kCells = 32;

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    systems::levels::LevelData level{};
    Scene() {
        for (int x = 0; x < kCells; ++x) cells[static_cast<size_t>(12 * kCells + x)] = 1;  // the floor
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openDebrisSys();
    }
    static void clear() {
        for (debris::Debris& d : debris::debris)
            if (d.life) d.life = 1;
        cam::endFlash();
        sys::updateSystems();
        cam::shakeAmount = 0;
    }
};

void BM_CoreShardBurstFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    int64_t made = 0;
    for (auto _ : st) {
        core::shake(1280, 32, 0);
        cam::bgFlash(0x63DF, 0, 3, 8);
        core::burstTheShard({256, 120});
        sys::updateSystems();
        sys::drawSystems();
        st.PauseTiming();
        made = 0;
        for (const debris::Debris& d : debris::debris) made += d.life ? 1 : 0;
        Scene::clear();
        st.ResumeTiming();
    }
    st.counters["pieces"] = static_cast<double>(made);
    st.SetLabel("per frame of the burst");
    korri::modules::runAll();
}
BENCHMARK(BM_CoreShardBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
