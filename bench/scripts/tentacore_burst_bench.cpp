// The frame the tentacle core bursts at the end of its fight: its seven
// chunks and the big splat made, the shake and the hit freeze started, and
// the frame's camera and debris update and draw. Untimed, between frames:
// the pieces are ended through the debris update and the freeze lifted, so
// each burst starts from an empty ring as in the game.
#include <benchmark/benchmark.h>

#include "burst_scene.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "scripts/outpostscripts_internal.h"

namespace {

using burstbench::Scene;

void BM_TentacoreBurstFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    const drune::types::Vec2f centre{256 * 256, 120 * 256};
    burstbench::timeBursts(st, [&] { scripts::outpostscripts::detail::burstTentacore(centre); });
    korri::modules::runAll();
}
BENCHMARK(BM_TentacoreBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
