// The whole game frame (update, then the vertical blank with its 180 line
// interrupts) in the busiest level, the one with the most entities, with the
// camera held where its records make the most live actors (the camera walked
// over the level as tests/content/levels/live_records.h does). The player
// stands at the level's start; the actors near the camera play.
#include <benchmark/benchmark.h>

#include <string>

#include "fake_host.h"
#include "savedata.h"
#include "systems/leveldata.h"
#include "tests/content/levels/live_records.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace lr = live_records;

void gameFrame() {
    korriAppUpdate();
    korriAppHandleIrq(0);
    for (int line = 0; line < 180; ++line) korriAppHandleIrq(1);
}

int busiestLevel() {
    namespace levels = systems::levels;
    int best = 0;
    for (int id = 1; id < levels::kLevelCount; ++id)
        if (levels::levelList[id]->spawnCount > levels::levelList[best]->spawnCount) best = id;
    return best;
}

void BM_BusiestLevelFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    host.storefrontLanguage = "english";
    wendle::runModuleInitialisers();
    wendle::boot();
    host.holdKeys(0);
    gameFrame();
    const int level = busiestLevel();
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
    lr::enterLevel(level);
    for (int i = 0; i < 900 && !lr::standsIn(level); ++i) gameFrame();
    if (!lr::standsIn(level)) {
        state.SkipWithError("the busiest level did not open");
        return;
    }
    for (int i = 0; i < 60; ++i) gameFrame();  // the opening transition
    const lr::Place densest = lr::walk(level);
    lr::moveTo(densest);
    for (int i = 0; i < 10; ++i) gameFrame();
    const lr::Place at = lr::count(densest);
    for (auto _ : state) gameFrame();
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(at.records) + " records, camera at " +
                   std::to_string(at.x) + "," + std::to_string(at.y) + ": " + std::to_string(at.live) +
                   " live records, " + std::to_string(at.poolInUse) + " actor slots");
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
