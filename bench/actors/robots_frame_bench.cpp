// One frame of eight scan bots and two hunting maintenance bots around the
// player on a floor with walls: the scan bots watch, aim and fire bursts,
// the maintenance bots hover beside the player, shoot and drop on their
// drills; their bullets fly. Timed: the actor system's update and draw.
// Untimed, each frame: the player is kept unhurt where it stands, and a bot
// that has gone is made again.
#include <benchmark/benchmark.h>

#include <vector>

#include "actor_frame.h"
#include "actors/bullet.h"
#include "actors/robots/maintenancebot.h"
#include "actors/robots/scanbot.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace robots = actors::robots;
using systems::actors::Actor;

constexpr int kCells = 32;
constexpr int kFloorRow = 11;

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, 19};
    std::vector<systems::levels::Polypoint> points = {{100, 100}, {220, 100}};
    systems::levels::Polyline line{};

    Scene() {
        line = {points.data(), 2};
        room.level.polylines = &line;
        room.level.polylineCount = 1;
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        openDustfxSys();
        keepPlayer();
        for (int i = 0; i < 8; ++i) {
            const int x = i < 4 ? 40 + 24 * i : 200 + 24 * (i - 4);
            systems::actors::createImpl(&robots::ScanBotImpl, {x * 256, (kFloorRow * 16 - 16) * 256}, i < 4 ? 1 : 0);
        }
        for (int i = 0; i < 2; ++i) {
            Actor* m = systems::actors::createImpl(&robots::MaintenanceBotImpl, {(120 + 80 * i) * 256, 100 * 256},
                                                   robots::maintenanceBotParam(i == 0, 0, 0));
            robots::maintenancebot::setState(m, robots::mbHover);
        }
    }
    static void keepPlayer() { benchactors::keepPlayer(150, kFloorRow * 16); }
};

void BM_RobotsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    int64_t bullets = 0;
    benchactors::frames(st, [&] {
        Scene::keepPlayer();
        bullets += benchactors::live(&actors::bullet::BulletImpl);
    });
    st.counters["scan bots"] = benchactors::live(&robots::ScanBotImpl);
    st.counters["maintenance bots"] = benchactors::live(&robots::MaintenanceBotImpl);
    st.counters["bullets a frame"] = benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
    korri::modules::runAll();
}
BENCHMARK(BM_RobotsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
