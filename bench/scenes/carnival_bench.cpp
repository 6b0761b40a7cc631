// One frame of the closing carnival with the credits at their top speed:
// the parade's 21 figures bobbing and animating, the confetti layer, the
// fairground streamed under the moving camera, the tint, and the credits
// writing a new line into their ring every few frames (the writer held in
// the stretch of lines between two replays, so no replay interrupts it).
#include <benchmark/benchmark.h>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/cutscene_carnival.h"
#include "systems/credits.h"

namespace {

namespace cr = systems::credits;

void frame() {
    drune::scenes::updateScene();
    drune::scenes::drawScene();
    drune::objs::oamUpdate();
}

// The lines from the tier-2 marker on, short of the blank records that lead
// to the next replay.
constexpr int64_t kStretchEnd = cr::kFastFrom + 24;

void BM_CarnivalCreditsTopSpeed(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::reset(false);
    goToCreditsViaMainMenu();
    frame();
    for (int i = 0; i < 600; ++i) frame();  // tinted from frame 500 on
    cr::CreditsSys& s = *cr::state.creditsSys;
    auto restart = [&s] {
        s.position = 0;
        s.writeIndex = s.viewIndex = cr::kFastFrom + 1;
        s.writeY = s.viewY = 150;
    };
    restart();
    int64_t written = 0;
    for (auto _ : state) {
        s.tier = 2;
        s.speed = cr::kTierSpeeds[2];
        const int64_t before = s.writeIndex;
        frame();
        written += s.writeIndex - before;
        if (s.writeIndex >= kStretchEnd) restart();
    }
    state.counters["carnival"] = drune::scenes::currentScene == &scenes::cutscene_carnival::Cutscene_Carnival ? 1 : 0;
    state.counters["records"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
    state.counters["sprites"] = static_cast<double>(drune::objs::kObjCount - drune::objs::objNumPrev);
    korri::modules::runAll();
}
BENCHMARK(BM_CarnivalCreditsTopSpeed);

}  // namespace
