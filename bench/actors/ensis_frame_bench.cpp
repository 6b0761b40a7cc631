// One frame of twelve ensis and four eggs in one room with the player: the
// ensis wander, watch the floor, crouch and leap at the player, two of them
// carrying a pickup; the eggs, with so many ensis about, rest and wobble
// and look for the player. Timed: the actor system's update and draw.
// Untimed, each frame: the player is kept unhurt where it stands.
#include <benchmark/benchmark.h>

#include <vector>

#include "actor_frame.h"
#include "actors/creatures/ensis.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace {

namespace ensis = actors::ensis;
using systems::actors::Actor;

constexpr int kCells = 32;
constexpr int kFloorRow = 11;
constexpr int kFloorY = kFloorRow * 16;
constexpr int kEnsis = 12;
constexpr int kEggs = 4;

void makeEnsis(int i) {
    const uint32_t carrying = i % 6 == 0 ? (3u + static_cast<uint32_t>(i)) << 2 : 0u;
    systems::actors::createImpl(&ensis::EnsisImpl, {(24 + 38 * i) * 256, (kFloorY - 13) * 256}, carrying);
}
void makeEgg(int i) {
    systems::actors::createImpl(&ensis::EnsisEggImpl, {(60 + 120 * i) * 256, (kFloorY - 16) * 256}, 0);
}

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, 31};

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openDustfxSys();
        keepPlayer();
        for (int i = 0; i < kEnsis; ++i) makeEnsis(i);
        for (int i = 0; i < kEggs; ++i) makeEgg(i);
    }
    static void keepPlayer() { benchactors::keepPlayer(250, kFloorY); }
};

void BM_EnsisFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::frames(st, [&] { Scene::keepPlayer(); });
    st.counters["ensis"] = benchactors::live(&ensis::EnsisImpl);
    st.counters["eggs"] = benchactors::live(&ensis::EnsisEggImpl);
    korri::modules::runAll();
}
BENCHMARK(BM_EnsisFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
