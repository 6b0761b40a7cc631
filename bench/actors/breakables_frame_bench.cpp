// One frame of a level of 320 breakable blocks (as many as the levels
// place): the spawner's hook has made all their cells solid, and the 90 in
// reach of the camera are live (the actor pool holds 99). Every frame two of
// them are broken, as a player shooting through a wall of blocks does, so
// that many are broken, waiting or reforming at once. Timed: every system's
// update and draw. Untimed: the breaking and the sprite upload.
#include <benchmark/benchmark.h>

#include <vector>

#include "actors/mech/breakable.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "output/scenes/openers.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/world.h"

namespace {

namespace brk = actors::breakable;
using systems::actors::Actor;

constexpr int kCells = 128;
constexpr int kBlocks = 320;
constexpr int kLive = 90;

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    std::vector<systems::levels::SpawnInfo> entities;
    systems::levels::LevelData level{};
    std::vector<Actor*> live;
    int broken = 0;

    Scene() {
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openActorSys();
        openBreakableSys();
        // Walls of blocks, 20 to a row; the first rows on screen.
        for (int i = 0; i < kBlocks; ++i) {
            const int64_t x = 16 + 32 * (i % 20), y = 16 + 32 * (i / 20);
            entities.push_back({.x = x, .y = y, .kind = 2, .spawnParam = 2u << 10 | (60u + 10u * (i % 8)) << 12});
        }
        for (const auto& e : entities) brk::prepareBreakableSpawn(&e);
        for (int i = 0; i < kLive; ++i) {
            const auto& e = entities[static_cast<size_t>(i)];
            live.push_back(systems::actors::createImpl(&brk::BreakableImpl, {static_cast<int32_t>(e.x * 256),
                                                                             static_cast<int32_t>(e.y * 256)},
                                                       e.spawnParam));
        }
    }
    void breakTwo() {
        for (int k = 0; k < 2; ++k) {
            Actor* a = live[static_cast<size_t>((broken * 7) % kLive)];
            ++broken;
            if (brk::blockOf(a).state != brk::bsIntact) continue;
            const systems::actors::HitInfo shot{};
            brk::BreakableImpl.hit(a, &shot);
        }
    }
};

void BM_BreakablesFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    for (auto _ : st) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        st.PauseTiming();
        drune::objs::oamUpdate();
        scene.breakTwo();
        st.ResumeTiming();
    }
    int notIntact = 0;
    for (Actor* a : scene.live) notIntact += brk::blockOf(a).state != brk::bsIntact;
    st.counters["blocks not intact at the end"] = notIntact;
    korri::modules::runAll();
}
BENCHMARK(BM_BreakablesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
