// A frame of the true core's collapse: the fragment's four beams growing and
// swaying (their window tables rebuilt for every line), the blasts' debris
// falling, the shake, and the frame's camera, debris and beam update and
// draw. Untimed, every 30 frames: a blast of sixteen pieces from a fixed
// seed, and the beams set back once they fill the screen, so the ring stays
// busy and the beams keep growing as in the game.
#include <benchmark/benchmark.h>

#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "scripts/councilscripts.h"
#include "systems/beamburst.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace {

namespace sys = drune::systems;
namespace beams = systems::beamburst;
namespace debris = systems::debris;

constexpr int kCells = 64;

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    systems::levels::LevelData level{};
    Scene() {
        for (int x = 0; x < kCells; ++x) cells[static_cast<size_t>(30 * kCells + x)] = 1;  // the floor
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openDebrisSys();
        openBeamburstSys();
        beams::beamburstOrigin[0] = 160;
        beams::beamburstOrigin[1] = 80;
    }
};

void BM_CoreCollapseFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    int frame = 0;
    int64_t live = 0;
    for (auto _ : st) {
        st.PauseTiming();
        if (frame % 30 == 0) {
            korri::utils::prngState = 111111113;
            scripts::councilscripts::bigBoom(false, true);
        }
        if (beams::beamburstTargetSizes[0] > 400000)
            for (int32_t& t : beams::beamburstTargetSizes) t = 2048;
        st.ResumeTiming();
        for (int32_t& t : beams::beamburstTargetSizes) t += 640;
        sys::updateSystems();
        sys::drawSystems();
        ++frame;
    }
    live = 0;
    for (const debris::Debris& d : debris::debris) live += d.life ? 1 : 0;
    st.counters["pieces"] = static_cast<double>(live);
    st.SetLabel("per frame of the collapse");
    korri::modules::runAll();
}
BENCHMARK(BM_CoreCollapseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
