// One frame of eight moss bats split all the way down (thirty-two small bats
// chasing and bumping the player) and two fans blowing at the player from
// either side, their particles in the shared ring. Timed: the systems'
// update and draw. Untimed, each frame: the player is kept unhurt where it
// stands.
#include <benchmark/benchmark.h>

#include <vector>

#include "actor_frame.h"
#include "actors/air/updraught.h"
#include "actors/air/ventilationfan.h"
#include "actors/creatures/mossbat.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/delaydraw.h"
#include "systems/hitinfo.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace {

namespace bat = actors::mossbat;
namespace fan = actors::ventilation_fan;
using systems::actors::Actor;

constexpr int kCells = 32;
constexpr int kFloorRow = 11;
constexpr int kFloorY = kFloorRow * 16;
constexpr int kBats = 8;

// Kills every bat larger than the smallest until only small ones fly.
void splitAll() {
    for (bool split = true; split;) {
        split = false;
        std::vector<Actor*> big;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &bat::MossbatImpl && bat::dataOf(a).variant > 0) big.push_back(a);
        for (Actor* a : big) {
            const systems::actors::HitInfo kill = {.kind = systems::actors::hkShot, .source = nullptr, .damage = 99, .player = 0};
            a->impl->hit(a, &kill);
            split = true;
        }
    }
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
        if (!systems::delaydraw::isOpen()) openDelayDrawSys();
        keepPlayer();
        for (int i = 0; i < kBats; ++i)
            systems::actors::createImpl(&bat::MossbatImpl, {(40 + 56 * i) * 256, 60 * 256},
                                        bat::batParam(2, bat::kNoParent, true));
        splitAll();
        systems::actors::createImpl(&fan::VentilationFanImpl, {40 * 256, (kFloorY - 16) * 256},
                                    fan::fanParam(true, 200, 8, 16));
        systems::actors::createImpl(&fan::VentilationFanImpl, {470 * 256, (kFloorY - 16) * 256},
                                    fan::fanParam(false, 200, 8, 16, true));
    }
    static void keepPlayer() { benchactors::keepPlayer(250, kFloorY); }
};

void BM_AirFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::frames(st, [&] { Scene::keepPlayer(); });
    st.counters["bats"] = benchactors::live(&bat::MossbatImpl);
    st.counters["fans"] = benchactors::live(&fan::VentilationFanImpl);
    korri::modules::runAll();
}
BENCHMARK(BM_AirFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
