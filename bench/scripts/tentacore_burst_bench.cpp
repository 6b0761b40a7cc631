// The frame the tentacle core bursts at the end of its fight: its seven
// chunks and the big splat made, the shake and the hit freeze started, and
// the frame's camera and debris update and draw. Untimed, between frames:
// the pieces are ended through the debris update and the freeze lifted, so
// each burst starts from an empty ring as in the game.
#include <benchmark/benchmark.h>

#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "scripts/outpostscripts_internal.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace {

namespace sys = drune::systems;
namespace cam = drune::systems::camera;
namespace debris = systems::debris;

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
    // Every piece ends in the next update; the freeze is lifted.
    static void clear() {
        for (debris::Debris& d : debris::debris)
            if (d.life) d.life = 1;
        if (cam::freezeTimer > 0) {
            cam::freezeTimer = 0;
            sys::unpause();
        }
        sys::updateSystems();
        cam::shakeAmount = 0;
    }
};

void BM_TentacoreBurstFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    const drune::types::Vec2f centre{256 * 256, 120 * 256};
    int64_t made = 0;
    for (auto _ : st) {
        scripts::outpostscripts::detail::burstTentacore(centre);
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
BENCHMARK(BM_TentacoreBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
