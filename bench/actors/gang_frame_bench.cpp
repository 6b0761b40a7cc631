// One frame of the gang fight at a lift stop of the lift level: the
// coordinator, the lift with the player on it, one member fighting (Riveze
// throwing knives, then VuviRevur's axes and Rarevu's boomerang in turn),
// two robots (a scan bot and a hunting maintenance bot) and the weapons in
// the air. Timed: every system's update and draw. Untimed, each frame: the
// player is kept unhurt on the lift, the stop is held, a robot that has gone
// is made again, weapons are thrown from the lift's ends while fewer than
// three fly, and the fighter is changed every 400 frames.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/bullet.h"
#include "actors/huntdowngang/gang.h"
#include "actors/huntdowngang_projectiles.h"
#include "actors/liftplatform.h"
#include "actors/robots/maintenancebot.h"
#include "actors/robots/scanbot.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/leveldata.h"
#include "systems/world.h"

namespace {

namespace hg = actors::huntdowngang;
namespace gp = actors::huntdowngang_projectiles;
namespace robots = actors::robots;
using systems::actors::Actor;

constexpr int kLevel = 18;
constexpr int32_t kTop = 3200;  // the lift's top at the second stop, pixels

struct Scene {
    Actor* lift = nullptr;
    Actor* members[3] = {};
    int fighter = 2;
    int64_t frame = 0;

    Scene() {
        systems::world::openWorldSys(systems::levels::levelList[kLevel], kLevel, false);
        openCameraSys();
        openActorSys();
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        openDustfxSys();
        openBossHealthbarSys();
        keepPlayer();
        lift = systems::actors::createImpl(&actors::liftplatform::LiftPlatformImpl, {512 * 256, (kTop + 16) * 256}, 0);
        hg::openHuntdownGangBossCoordinator();
        const ActorImpl* kinds[3] = {&hg::VuviRevurImpl, &hg::RarevuImpl, &hg::RivezeImpl};
        for (int i = 0; i < 3; ++i) members[i] = systems::actors::createImpl(kinds[i], {(420 + 60 * i) * 256, (kTop - 40) * 256}, 0);
        hg::assignActors(lift, members[0], members[1], members[2]);
        hg::startFight();
        for (Actor* m : members) hg::setState(m, hg::gsOut);
        bringIn(fighter);
    }
    using ActorImpl = systems::actors::ActorImpl;
    static int weapons() {
        return benchactors::live(&gp::VuviRevurAxeImpl) + benchactors::live(&gp::RarevuBoomerangImpl) +
               benchactors::live(&gp::RivezeKnifeImpl);
    }
    static void keepPlayer() { benchactors::keepPlayer(600, kTop); }
    void bringIn(int i) {
        for (Actor* m : members) hg::setState(m, hg::gsOut);
        hg::teleportIn(members[i], {(440 - members[i]->body.w / 2) * 256, (kTop - members[i]->body.h) * 256}, hg::gsReady);
    }
    // The stop is held: no phase change, no rotation, no scripts; the robots
    // are kept at two.
    void upkeep() {
        keepPlayer();
        hg::Fight& c = hg::state.fight;
        c.phaseTimer = 300;
        c.scanBotsToSpawn = c.maintenanceBotsToSpawn = 0;
        hg::state.counters.combatRotationTimer = 480;
        if (benchactors::live(&robots::ScanBotImpl) == 0)
            systems::actors::createImpl(&robots::ScanBotImpl, {380 * 256, (kTop - 16) * 256}, 5);
        if (benchactors::live(&robots::MaintenanceBotImpl) == 0) {
            Actor* m = systems::actors::createImpl(&robots::MaintenanceBotImpl, {500 * 256, (kTop - 120) * 256}, 0x8000000);
            if (m) robots::maintenancebot::setState(m, robots::mbHover);
        }
        for (Actor* m : members) hg::setHealth(m, 96);
        // At least three weapons in the air: the fighter's own, and thrown from the lift's ends.
        for (int n = weapons(); n < 3; ++n) {
            if (n % 2) gp::throwAxe({380 * 256, (kTop - 24) * 256}, {716, -1152});
            else gp::throwKnife({660 * 256, (kTop - 24) * 256}, {-768, 0});
        }
        if (++frame % 400 == 0) {
            fighter = (fighter + 1) % 3;
            bringIn(fighter);
        }
    }
};

void BM_GangStopFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::settle(200, [&] { scene.upkeep(); });
    int64_t weapons = 0, frames = 0;
    benchactors::frames(st, [&] {
        scene.upkeep();
        weapons += Scene::weapons();
        ++frames;
    });
    st.counters["robots"] = benchactors::live(&robots::ScanBotImpl) + benchactors::live(&robots::MaintenanceBotImpl);
    st.counters["weapons_in_the_air"] = frames ? static_cast<double>(weapons) / static_cast<double>(frames) : 0.0;
    korri::modules::runAll();
}
BENCHMARK(BM_GangStopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace


