// One frame of the submarine's busiest pattern in the treasure pit: the
// chase of pattern 10 (steering over the floor, a plain bomb every 80
// frames, a walking-bomb goon sent in from the side), with two more bombs
// coming down their beams of light, eight goons walking the floor, the
// floor burning end to end under its four warning signs, and the pilot,
// the nose and its chain, the exhaust's bubbles and the camera's focus.
// Timed: the systems' update and draw. Untimed, each frame: the player kept
// unhurt where it stands, the chase kept going, the bombs and the fire fed.
#include <benchmark/benchmark.h>

#include "actor_frame.h"
#include "actors/goonzbomb.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "actors/shadebeam.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/gunfx.h"
#include "systems/world.h"

namespace {

namespace goon = actors::npcs::goon;
namespace bomb = actors::goonzbomb;
namespace mamacuda = actors::mamacuda;
using systems::actors::Actor;

constexpr int kSize = 128;  // the collision map takes powers of two
constexpr int kFloorRow = 69;  // the pit's floor at y 1104
constexpr int kRightWall = 57;  // x 912
constexpr int kLeftWall = 39;   // its right face at x 640
constexpr int kFloorY = kFloorRow * 16;
constexpr uint8_t kChaseStep = 5;  // pattern 10: 9, 31, 34, 4, 35, 32, 33, ...

struct Scene {
    benchactors::WalledRoom room{kSize, kFloorRow, kRightWall};
    systems::actors::ActorRef boss;

    Scene() {
        for (int y = 0; y < kFloorRow; ++y) room.cells[static_cast<size_t>(y * kSize + kLeftWall)] = 1;
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        openDebrisSys();
        openExplosionSys();
        openDustfxSys();
        openGunFxSys();
        openBossHealthbarSys();
        actors::shadebeam::openShadeBeams();
        mamacuda::state.mamacudaCombatStyle = 1;
        openGroundFlameSys({640 * 256, 1072 * 256});
        goonzbomb_showGroundFlameWarnings();
        goonzbomb_setGroundFlameWarningsTimer(1 << 30);
        keepPlayer();
        for (int i = 0; i < 8; ++i) {
            Actor* g = systems::actors::createImpl(&goon::GoonImpl, {(670 + 28 * i) * 256, (kFloorY - 8) * 256}, 0);
            goon::Goon& d = goon::of(g);
            d.mode = goon::gmWalkStay;
            d.targetX = i % 2 ? 880 : 660;
            d.targetY = kFloorY - 8;
        }
        Actor* b = systems::actors::createImpl(&mamacuda::MamacudaImpl, {800 * 256, 1060 * 256}, 0);
        boss = systems::actors::ActorRef(b);
        systems::bosshealthbar::show(30);
        mamacuda::setActive(b, true);
        mamacuda::setBossState(b, mamacuda::bsFighting);
        chase(b);
        feedFire();
    }
    static void chase(Actor* b) {
        mamacuda::Mamacuda& m = mamacuda::bossOf(b);
        m.pattern = 10;
        m.step = kChaseStep;
        mamacuda::runAction(b, 32);
    }
    static void keepPlayer() { benchactors::keepPlayer(700, kFloorY); }
    static void feedFire() {
        for (int i = 0; i < bomb::kCells; ++i) {
            uint16_t& c = bomb::getCurFlames()[i];
            if (c < 60) c = static_cast<uint16_t>(150 - 7 * i);
        }
    }
    void upkeep() {
        keepPlayer();
        feedFire();
        Actor* b = boss.get();
        if (!b) return;
        mamacuda::Mamacuda& m = mamacuda::bossOf(b);
        if (Actor* p = m.pilot.get()) mamacuda::pilotOf(p).storedDamage = 0;
        if (m.action != 32 && m.action != 22) chase(b);
        if (benchactors::live(&mamacuda::GoonzbombSpawnerImpl) < 2) mamacuda::spawnHomingBomb(true, 60);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl != &goon::GoonImpl) continue;
            goon::Goon& g = goon::of(a);
            if (g.mode == goon::gmWalkStay && goon::atTarget(a)) g.targetX = g.targetX < 770 ? 880 : 660;
        }
    }
};

void BM_SubmarineChaseFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    const auto upkeep = [&scene] { scene.upkeep(); };
    benchactors::settle(120, upkeep);
    benchactors::frames(st, upkeep);
    st.counters["goons"] = benchactors::live(&goon::GoonImpl);
    st.counters["bombs"] = benchactors::live(&bomb::GoonzBombImpl) + benchactors::live(&mamacuda::GoonzbombSpawnerImpl);
    int burning = 0;
    for (int i = 0; i < bomb::kCells; ++i) burning += bomb::getCurFlames()[i] > 0;
    st.counters["burning"] = burning;
    korri::modules::runAll();
}
BENCHMARK(BM_SubmarineChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
