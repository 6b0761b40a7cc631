// One frame of the council fight in the shaft: the coordinator raining
// fragments in its third mode (three bursts of six) while the three members
// orbit the player, the fragments drifting past and drawn in, the daze stars
// and the health bars open. Timed: every system's update and draw. Untimed,
// each frame: the player is kept unhurt in the middle of the shaft, the
// members are held on the orbit at full health, and the rain starts over in
// mode 2 once it has run out; the player falls faster than the fragments.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "actor_frame.h"
#include "drune/systems/camera.h"
#include "actors/council/council.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace {

namespace council = actors::council;
using systems::actors::Actor;

constexpr int kShaft = 64;  // cells a side: the map the player falls through

struct Scene {
    benchactors::WalledRoom room{kShaft, kShaft - 1, kShaft - 1};
    int64_t orbitFrames = 0;

    Scene() {
        std::fill(room.cells.begin(), room.cells.end(), 0);
        systems::world::openWorldSys(&room.level, 10, false);
        openCameraSys();
        openActorSys();
        openDebrisSys();
        openDazeFxSys();
        keepPlayer();
        openCouncilBossFightSys();
        council::CouncilBossFightSys* s = council::councilBossFightSys;
        s->landingTimer = 0;
        for (auto& m : council::state.members)
            if (Actor* a = m.get()) council::memberOf(a).flags |= council::mfEntered;
        council::setState(council::fsOrbit);
        rain();
    }
    // The player falling 6 px a frame down the middle of the shaft, faster
    // than the fragments, which pass it and go; the camera on it (no player
    // system runs here).
    static void keepPlayer() {
        static int32_t feet = 420;
        feet += 6;
        benchactors::keepPlayer(250, feet);
        auto& p = systems::player::state;
        p.airCamPos = {p.body.x + p.body.w * 128, p.body.y + p.body.h * 128};
    }
    // The rain of mode 2 over the orbit: the coordinator rains in states 2
    // and 3, so the orbit is driven here while the rain state runs.
    static void rain() {
        council::CouncilBossFightSys* s = council::councilBossFightSys;
        s->rainMode = 1;
        council::setState(council::fsRain);
    }
    void upkeep() {
        keepPlayer();
        council::CouncilBossFightSys* s = council::councilBossFightSys;
        for (auto& m : council::state.members) {
            Actor* a = m.get();
            if (!a) continue;
            council::CouncilMember& c = council::memberOf(a);
            c.health = council::councilMemberHealthMax();
            if (c.action != council::caOrbit) {
                council::setAction(a, council::caOrbit);
                c.flags |= council::mfOrbiting;
            }
        }
        s->orbitAngle += 400;
        s->orbitRadius = 110 * 256;
        s->orbitScale = 4096;
        council::updateOrbitPositions();
        if (s->stateTimer <= 1) rain();
    }
};

void BM_CouncilRainAndOrbitFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::settle(200, [&] { scene.upkeep(); });
    int64_t fragments = 0, frames = 0;
    benchactors::frames(st, [&] {
        scene.upkeep();
        fragments += council::spawnedFragments;
        ++frames;
    });
    st.counters["fragments"] = frames ? static_cast<double>(fragments) / static_cast<double>(frames) : 0.0;
    korri::modules::runAll();
}
BENCHMARK(BM_CouncilRainAndOrbitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
