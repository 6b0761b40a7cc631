// One frame of a pool's life: four frogs swimming at the surface with their
// sprites cut at the water line, one of them spouting a jet again and
// again, and six piranhas leaping, three straight up and three in arcs.
// Timed: the actor system's update and draw. Untimed, each frame: the
// player is kept unhurt on the bank, and a frog whose jet has ended
// spouts anew.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/creatures/frog.h"
#include "actors/creatures/piranha.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace {

namespace frog = actors::frog;
namespace piranha = actors::piranha;
using systems::actors::Actor;

constexpr int kCells = 32;
constexpr int kFloorRow = 11;
constexpr int kSurface = 12 * 16 + 11;  // the liquid row's surface

struct Pool : benchactors::WalledRoom {
    Pool() : WalledRoom(kCells, kFloorRow, 31) {
        for (int x = 4; x < 28; ++x) {
            cells[static_cast<size_t>(kFloorRow * kCells + x)] = 0;
            cells[static_cast<size_t>(12 * kCells + x)] = 4;  // liquid
            cells[static_cast<size_t>(13 * kCells + x)] = 1;
        }
    }
};

struct Scene {
    Pool room;
    Actor* spouter = nullptr;

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        keepPlayer();
        for (int i = 0; i < 4; ++i) {
            Actor* f = systems::actors::createImpl(&frog::FrogImpl, {(100 + 100 * i) * 256, (kSurface - 20) * 256}, 0);
            if (i == 0) spouter = f;
        }
        for (int i = 0; i < 6; ++i)
            systems::actors::createImpl(&piranha::PiranhaImpl, {(90 + 60 * i) * 256, kSurface * 256},
                                        i % 2 ? 1u << 2 | (i & 2 ? 1u : 0u) : 0u);
        benchactors::settle(120, [&] { upkeep(); });
    }
    static void keepPlayer() { benchactors::keepPlayer(20, kFloorRow * 16); }
    // The spouting frog starts a new jet when its last one has ended.
    void upkeep() {
        keepPlayer();
        if (spouter && spouter->impl == &frog::FrogImpl && frog::dataOf(spouter).state == frog::fsIdle &&
            frog::dataOf(spouter).waterMode == frog::wmSwimming)
            frog::setState(spouter, frog::fsSpout);
    }
};

void BM_WaterFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::frames(st, [&] { scene.upkeep(); });
    st.counters["frogs"] = benchactors::live(&frog::FrogImpl);
    st.counters["jets"] = benchactors::live(&frog::FrogGeyserImpl);
    st.counters["piranhas"] = benchactors::live(&piranha::PiranhaImpl);
    korri::modules::runAll();
}
BENCHMARK(BM_WaterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
