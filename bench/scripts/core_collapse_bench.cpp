// A frame of the true core's collapse: the fragment's four beams growing and
// swaying (their window tables rebuilt for every line), the blasts' debris
// falling, the shake, and the frame's camera, debris and beam update and
// draw. Untimed, every 30 frames: a blast of sixteen pieces from a fixed
// seed, and the beams set back once they fill the screen, so the ring stays
// busy and the beams keep growing as in the game.
#include <benchmark/benchmark.h>

#include "burst_scene.h"
#include "drune/systems.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "scripts/councilscripts.h"
#include "systems/beamburst.h"

namespace {

namespace sys = drune::systems;
namespace beams = systems::beamburst;

void BM_CoreCollapseFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    burstbench::Scene scene;
    openBeamburstSys();
    beams::beamburstOrigin[0] = 160;
    beams::beamburstOrigin[1] = 80;
    int frame = 0;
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
    st.counters["pieces"] = static_cast<double>(burstbench::Scene::pieces());
    st.SetLabel("per frame of the collapse");
    korri::modules::runAll();
}
BENCHMARK(BM_CoreCollapseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
