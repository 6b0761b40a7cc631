// The frame the artificial core's big shard bursts under the final blow:
// its 45 pieces (eight large) made, the shake and the backdrop flash
// started, and the frame's camera and debris update and draw (the scene
// cleared between frames, burst_scene.h).
#include <benchmark/benchmark.h>

#include "burst_scene.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "scripts/biggiescripts_internal.h"
#include "scripts/steps.h"

namespace {

namespace cam = drune::systems::camera;
namespace core = scripts::biggiescripts::detail;

using burstbench::Scene;

void BM_CoreShardBurstFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    burstbench::timeBursts(st, [] {
        scripts::steps::screenShake(1280, 32, 0);
        cam::bgFlash(0x63DF, 0, 3, 8);
        core::burstTheShard({256, 120});
    });
    korri::modules::runAll();
}
BENCHMARK(BM_CoreShardBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
