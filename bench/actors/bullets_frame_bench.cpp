// One frame of 48 bullets in flight (a third of them an enemy's) over a map
// with walls and reflecting blocks, among 24 actors that take shots: every
// bullet tests every target and the cells it is in. Timed: the actor system's
// update and draw with the bullets' impacts. Untimed, each frame: a bullet
// that is gone is fired again, so that 48 fly in every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "actors/bullet.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/gunfx.h"
#include "systems/world.h"

namespace {

namespace bullet = actors::bullet;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::HitInfo;

constexpr int kCells = 32;
constexpr int kBullets = 48;
constexpr int kTargets = 24;

const char* targetName() { return "Target"; }
void targetCreate(Actor* a, uint32_t) { a->body.w = a->body.h = 16; }
void nothing(Actor*) {}
// Every hit is taken (a glancing one would stop the frame for a hit-stop).
uint32_t targetHit(Actor*, const HitInfo*) { return 0; }
constexpr systems::actors::ActorImpl TargetImpl = {
    .getName = targetName, .create = targetCreate, .destroy = nothing, .update = nothing, .draw = nothing,
    .hit = targetHit};

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    systems::levels::LevelData level{};
    int fired = 0;

    Scene() {
        // A frame of walls with reflecting blocks along the top and scattered
        // inside, the screen at the map's top-left.
        for (int x = 0; x < kCells; ++x) {
            cells[static_cast<size_t>(11 * kCells + x)] = 1;
            cells[static_cast<size_t>(x)] = 11;
        }
        for (int y = 0; y < 12; ++y) cells[static_cast<size_t>(y * kCells + 19)] = 1;
        for (int i = 0; i < 8; ++i) cells[static_cast<size_t>((2 + i) * kCells + 2 + 2 * i)] = 11;
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openActorSys();
        openBulletSys();
        openGunFxSys();
        for (int i = 0; i < kTargets; ++i) {
            Actor* t = systems::actors::createImpl(&TargetImpl, {(24 + 36 * (i % 8)) * 256, (40 + 50 * (i / 8)) * 256}, 0);
            t->flags = systems::actors::afShootable;
        }
        refill();
    }
    void fire() {
        const int i = fired++;
        const Vec2f v = {(i % 3 - 1) * 1024 + 512, (i % 5 - 2) * 512};
        bullet::fire({(16 + 6 * (i % 40)) * 256, (30 + 3 * (i % 40)) * 256}, v, -1, i % 3 == 0, i % 3 ? 0 : -1,
                            0);
    }
    void refill() {
        int live = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            live += a->impl == &bullet::BulletImpl;
        for (; live < kBullets; ++live) fire();
    }
};

void BM_BulletsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    for (auto _ : st) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        st.PauseTiming();
        drune::objs::oamUpdate();
        scene.refill();
        st.ResumeTiming();
    }
    st.counters["bullets fired"] = static_cast<double>(scene.fired);
    korri::modules::runAll();
}
BENCHMARK(BM_BulletsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
