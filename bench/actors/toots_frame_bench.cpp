// One frame of the music plain's twelve toots: the nine of the groves
// woken and called to and fro along the road east of the tower (over the
// gap and the groves' slopes), the three on the tower parked there. The
// level is the game's own. Timed: the actor system's update and draw.
// Untimed, each frame: a toot that has reached its call is called to the
// road's other end, and the player is kept out of the way.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/creatures/toot.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/leveldata.h"
#include "systems/world.h"

namespace {

namespace toot = actors::toot;
using systems::actors::Actor;

constexpr int kLevel = 35;
constexpr uint16_t kTootKind = 137;
constexpr int32_t kWest = 1160 * 256, kEast = 1960 * 256;  // the road east of the tower point

template <class F>
void eachToot(F f) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &toot::TootImpl) f(a);
}

struct Scene {
    Scene() {
        const systems::levels::LevelData* level = systems::levels::levelList[kLevel];
        systems::world::openWorldSys(level, kLevel, false);
        openCameraSys();
        openActorSys();
        openDebrisSys();
        keepPlayer();
        for (int64_t i = 0; i < level->spawnCount; ++i) {
            const systems::levels::SpawnInfo& s = level->spawns[i];
            if (s.kind != kTootKind) continue;
            systems::actors::createImpl(&toot::TootImpl, {static_cast<int32_t>(s.x * 256), static_cast<int32_t>(s.y * 256)},
                                        static_cast<uint32_t>(s.spawnParam));
        }
        eachToot([](Actor* a) {
            toot::wake(a);
            toot::call(a, kWest);
        });
    }
    static void keepPlayer() { benchactors::keepPlayer(400, 496); }
    // A toot that has got where it was called goes back the other way.
    static void upkeep() {
        keepPlayer();
        eachToot([](Actor* a) {
            if (toot::dataOf(a).state != toot::tsIdle || !toot::atTarget(a, 8 * 256)) return;
            toot::call(a, toot::dataOf(a).targetX == kWest ? kEast : kWest);
        });
    }
};

void BM_TootsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::settle(120, Scene::upkeep);
    int walking = 0;
    benchactors::frames(st, [&] {
        Scene::upkeep();
        int n = 0;
        eachToot([&n](Actor* a) { n += toot::dataOf(a).state == toot::tsWalking; });
        walking = n;
    });
    st.counters["toots"] = benchactors::live(&toot::TootImpl);
    st.counters["walking"] = walking;
    korri::modules::runAll();
}
BENCHMARK(BM_TootsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
