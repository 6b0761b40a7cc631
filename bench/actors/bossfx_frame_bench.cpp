// One frame of a boss fight's shared effects on a floor between two walls:
// three health bars, two daze records, four lit lasers of about 300 pixels
// with their flares (laser emitters firing across, two each way), six
// shade beams standing on the floor and a homing missile flying at the
// player. Timed: the systems' update and draw (actors, bars, stars and the
// delayed-draw queue). Untimed, each frame: the player is kept unhurt where
// it stands, and a missile that has blown up on him is fired again.
#include <benchmark/benchmark.h>

#include <vector>

#include "actor_frame.h"
#include "actors/deathray.h"
#include "actors/homingmissile.h"
#include "actors/shadebeam.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"
#include "systems/delaydraw.h"
#include "systems/explosions.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace dr = actors::deathray;
namespace hm = actors::homingmissile;
namespace sb = actors::shadebeam;
using systems::actors::Actor;

constexpr int kCells = 32;
constexpr int kFloorRow = 11;

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, 20};

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openDelayDrawSys();
        openActorSys();
        openExplosionSys();
        openBossHealthbarSys();
        openDazeFxSys();
        keepPlayer();
        const int64_t lengths[] = {14, 14, 14};
        systems::bosshealthbar::show(lengths);
        for (int i = 0; i < 2; ++i) {
            systems::dazefx::DazeStar* d = systems::dazefx::create();
            d->x = 100 + 80 * i;
            d->y = 120;
        }
        // Lit from the start: switched by group 1, which is off, inverted.
        const uint32_t lit = dr::kParamHorizontal | dr::kParamFixed | dr::kParamSwitchMode | dr::kParamInverted |
                             dr::groupParam(1) | dr::kParamNoRumble;
        for (int i = 0; i < 4; ++i) {
            const bool left = i >= 2;
            systems::actors::createImpl(&dr::DeathRayImpl, {(left ? 300 : 20) * 256, (40 + 24 * i) * 256},
                                        lit | (left ? dr::kParamLeft : 0u));
        }
        sb::openShadeBeams();
        for (int i = 0; i < 6; ++i) {
            Actor* b = systems::actors::createImpl(&sb::ShadeBeamImpl, {(40 + 48 * i) * 256, 0}, 0);
            sb::setBottomY(b, kFloorRow * 16);
            sb::setWidth(b, 64 + 32 * i);
        }
        fireMissile();
    }
    static void fireMissile() { hm::fire({60 * 256, 40 * 256}, 0, 0, 900); }
    static void keepPlayer() { benchactors::keepPlayer(150, kFloorRow * 16); }
};

void BM_BossFxFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    int64_t sprites = 0;
    benchactors::frames(st, [&] {
        sprites += drune::objs::kObjCount - drune::objs::objNum;
        Scene::keepPlayer();
        if (!benchactors::live(&hm::HomingMissileImpl)) Scene::fireMissile();
    });
    st.counters["lasers"] = benchactors::live(&dr::DeathRayImpl);
    st.counters["shade beams"] = benchactors::live(&sb::ShadeBeamImpl);
    st.counters["sprites a frame"] = benchmark::Counter(static_cast<double>(sprites), benchmark::Counter::kAvgIterations);
    korri::modules::runAll();
}
BENCHMARK(BM_BossFxFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
