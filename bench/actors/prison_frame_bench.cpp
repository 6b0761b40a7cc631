// One frame of the prison's machines around the player on a floor with
// walls: eight prison bots allowed to shoot on sight (patrolling, kicking,
// firing bursts), four sentry guns on the walls tracking the player and
// twenty robot ensis watching, leaping and rocketing; their bullets fly.
// Timed: the actor system's update and draw. Untimed, each frame: the
// player is kept unhurt where it stands, and a machine that has gone (shot
// down by another's bullets) is made again.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/bullet.h"
#include "actors/creatures/ensis.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/world.h"

namespace {

namespace pb = actors::prisonbot;
namespace sg = actors::sentrygun;
using systems::actors::Actor;

constexpr int kCells = 32;
constexpr int kFloorRow = 11;

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, 19};

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        keepPlayer();
        pb::setPrisonBotsShootOnSight(true);
        refill();
    }
    // Makes each missing machine again at its place.
    static void refill() {
        const int floor = kFloorRow * 16;
        for (int i = benchactors::live(&pb::PrisonBotImpl); i < 8; ++i) {
            const int x = i < 4 ? 40 + 26 * i : 200 + 26 * (i - 4);
            systems::actors::createImpl(&pb::PrisonBotImpl, {x * 256, (floor - 31) * 256}, pb::botParam(pb::roPatrol));
        }
        for (int i = benchactors::live(&sg::SentryGunImpl); i < 4; ++i) {
            const bool right = i < 2;
            const int x = right ? 40 : 290;
            systems::actors::createImpl(&sg::SentryGunImpl, {x * 256, (60 + 40 * (i % 2)) * 256}, sg::gunParam(right, 40));
        }
        for (int i = benchactors::live(&actors::ensis::RoboEnsisImpl); i < 20; ++i)
            systems::actors::createImpl(&actors::ensis::RoboEnsisImpl, {(30 + 13 * i) * 256, (floor - 13) * 256}, 0);
    }
    static void keepPlayer() { benchactors::keepPlayer(150, kFloorRow * 16); }
};

void BM_PrisonFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    int64_t bullets = 0;
    benchactors::frames(st, [&] {
        Scene::keepPlayer();
        Scene::refill();
        bullets += benchactors::live(&actors::bullet::BulletImpl);
    });
    st.counters["prison bots"] = benchactors::live(&pb::PrisonBotImpl);
    st.counters["sentry guns"] = benchactors::live(&sg::SentryGunImpl);
    st.counters["robot ensis"] = benchactors::live(&actors::ensis::RoboEnsisImpl);
    st.counters["bullets a frame"] = benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
    korri::modules::runAll();
}
BENCHMARK(BM_PrisonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
