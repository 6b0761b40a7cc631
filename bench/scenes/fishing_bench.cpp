// The fishing game's frames. One frame of the fishing basin's water: the visual's per-line tables
// (filled, sent by the vertical blank's request) with 13 fish and the seven
// pieces of junk drifting and drawn, above the water (the sky-and-sea
// parallax) and under it (the tile layer's sway). The camera moves a little
// every frame so that the tables change.
#include <benchmark/benchmark.h>

#include <memory>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/visuals.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_obstacles.h"
#include "scenes/fishing_game.h"
#include "systems/cutscene.h"
#include "systems/visuals/vis_fishing.h"

namespace {

namespace fishing = minigames::fishinggame;
namespace water = systems::visuals::vis_fishing;
namespace cam = drune::systems::camera;

void frames(benchmark::State& state, int32_t top) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    fishing::game = std::make_unique<fishing::FishingGameRecord>();
    fishing::FishingGameRecord* record = fishing::game.get();
    fishing::fishing_fish::setupFishModule();
    korri::utils::prngState = 4242;
    scenes::fishing_game::resetFish();
    while (record->fishCount < 13) scenes::fishing_game::respawnFish();
    scenes::fishing_game::resetObstacles();
    record->hook.pos = {0, 0};
    if (top >= water::kUnderWaterY) {
        // All of them in view, so that every one is drawn.
        for (int64_t i = 0; i < record->fishCount; ++i)
            record->fish[i].pos = {(110 + 16 * static_cast<int32_t>(i)) * 256, (top + 40 + 8 * static_cast<int32_t>(i)) * 256};
        for (int64_t i = 0; i < record->obstacleCount; ++i)
            record->obstacles[i].base = {(120 + 28 * static_cast<int32_t>(i)) * 256, (top + 60 + 10 * static_cast<int32_t>(i)) * 256};
    }
    openVis_fishing_sys();
    drune::systems::System* sys = water::state.vis_fishing_sys;
    int64_t fish = 0;
    int32_t step = 0;
    for (auto _ : state) {
        step = (step + 1) & 63;
        cam::cameraOffset = {100 + step, top + step};
        sys->procs->update(sys);
        for (int64_t i = 0; i < record->obstacleCount; ++i) fishing::fishing_obstacles::update(&record->obstacles[i], i);
        drune::systems::visuals::vblank();
        sys->procs->draw(sys);
        for (int64_t i = 0; i < record->fishCount; ++i) fishing::fishing_fish::draw(&record->fish[i]);
        for (int64_t i = 0; i < record->obstacleCount; ++i) fishing::fishing_obstacles::draw(&record->obstacles[i]);
        fish += record->fishCount;
        drune::objs::oamUpdate();
    }
    state.counters["fish"] = benchmark::Counter(static_cast<double>(fish), benchmark::Counter::kAvgIterations);
    fishing::fishing_fish::destroyFishModule();
    fishing::game.reset();
    korri::modules::runAll();
}

// Above the water: the camera's top between 20 and 83 px.
void BM_FishingWaterFrameAbove(benchmark::State& state) { frames(state, 20); }
BENCHMARK(BM_FishingWaterFrameAbove);

// Under it, every fish and piece of junk in view: the camera's top between
// 300 and 363 px.
void BM_FishingWaterFrameUnder(benchmark::State& state) { frames(state, 300); }
BENCHMARK(BM_FishingWaterFrameUnder);

// The busiest frame of the fishing game itself: the scene's update and
// draw and the vertical blank's request, under water with a fish on the
// hook, 13 fish and the seven pieces of junk in view, the line redrawn.
void BM_FishingSceneBusiestFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    korri::utils::prngState = 4242;
    const drune::scenes::SceneObj& scene = scenes::fishing_game::FishingGame;
    scene.show();
    // The introduction is left out: its script gives way to one that ends at once.
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {});
    fishing::FishingGameRecord& g = *fishing::game;
    while (g.fishCount < 13) scenes::fishing_game::respawnFish();
    constexpr int32_t top = 420;
    for (int64_t i = 0; i < g.fishCount; ++i) {
        g.fish[i].pos = g.fish[i].target = {(110 + 16 * static_cast<int32_t>(i)) * 256, (top + 40 + 8 * static_cast<int32_t>(i)) * 256};
        g.fish[i].timer = 1 << 30;
    }
    for (int64_t i = 0; i < g.obstacleCount; ++i)
        g.obstacles[i].base = {(120 + 28 * static_cast<int32_t>(i)) * 256, (top + 60 + 10 * static_cast<int32_t>(i)) * 256};
    g.hook.state = fishing::hkFishOn;
    g.hook.pos = {200 * 256, (top + 90) * 256};
    g.hook.hasFish = 1;
    g.hook.fishIndex = 0;
    fishing::fishing_fish::setState(&g.fish[0], fishing::fsHooked);
    g.state = fishing::fgFishOn;
    g.cameraFocus = {220 * 256, (top + 90) * 256};
    int32_t step = 0;
    for (auto _ : state) {
        step = (step + 1) & 31;
        cam::cameraOffset = {60 + step, top + step};
        g.hook.pos.y = (top + 90) * 256;  // kept in view against the fish's pull
        scene.update();
        scene.draw();
        drune::systems::visuals::vblank();
        drune::objs::oamUpdate();
    }
    scene.hide();
    korri::modules::runAll();
}
BENCHMARK(BM_FishingSceneBusiestFrame);

}  // namespace
