// One frame of both two-player players in MP_Zandunia: each player's update
// (probes, cell effects, the platforming on its own keys, the fade and the
// bark) and both sprites' draw. The players run, jump, look and stand by a
// fixed pattern of keys, one against the other; the rest of the level scene
// runs untimed.
//
// The same frame with both players armed: each owns every charge kind but
// the drill and, half a round apart, empties its magazine (three shots in
// flight), waits for the reload, charges a full shot and fires it; the
// weapon steps, both charge shots' update and their effects' draw are in
// the timed frame, the shots' flight (the actor system) is not.
#include <benchmark/benchmark.h>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "fake_host.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/offscreenindicators.h"

namespace {

namespace mp = actors::multiplayer::mplayer;

constexpr int32_t kZandunia = 65;  // MP_Zandunia
constexpr int32_t kTotummyTemple = 63;  // MP_Totummy_Temple
constexpr uint32_t R = 1u << gameinput::gkRight, L = 1u << gameinput::gkLeft, J = 1u << gameinput::gkJump,
                   K = 1u << gameinput::gkLook, B = 1u << gameinput::gkBark;
constexpr uint32_t kPattern[8] = {R, R | J, R, 0, L, L | J, K | L, B};
constexpr int64_t kRunLength = 600;

const char* benchName() { return "mplayerSys"; }
// The system keeps only its close: the frame below calls its update and
// draw itself, timed, after the other systems ran untimed.
constexpr drune::systems::SystemProcs kTimedApart = {.close = mp::sysClose, .getName = benchName};

void enter(int32_t level) {
    goToLevel(level);
    for (int i = 0; i < 3 && !mp::mplayerSys; ++i) drune::scenes::updateScene();
    if (mp::mplayerSys) mp::mplayerSys->procs = &kTimedApart;
}

// The level entered on a fresh fake host (the modules at their start again
// afterwards), `prepare` run after each entry; each frame the players' keys
// and the rest of the scene untimed (with `untimed` after it), then both
// players' update and draw timed. The level is entered again every
// `restart` frames.
// The systems timed with the players' (after the others ran untimed).
drune::systems::System* alsoTimed = nullptr;
const drune::systems::SystemProcs* alsoTimedProcs = nullptr;

template <class Keys, class Untimed>
void playFrames(benchmark::State& st, int32_t level, int64_t restart, void (*prepare)(), Keys keys,
                Untimed untimed) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    openRumblerSys(false);
    enter(level);
    if (!mp::mplayerSys) {
        st.SkipWithError("the two-player level did not open its players");
        return;
    }
    prepare();
    int64_t frame = 0;
    for (auto _ : st) {
        st.PauseTiming();
        if (frame == restart) {
            enter(level);
            prepare();
            frame = 0;
        }
        gameinput::controls[0].keysNow = keys(frame, 0);
        gameinput::controls[1].keysNow = keys(frame, 1);
        drune::scenes::updateScene();  // input, world, camera, tile engine, actors: not counted
        untimed();
        st.ResumeTiming();
        mp::sysUpdate(mp::mplayerSys);
        if (alsoTimed) alsoTimedProcs->update(alsoTimed);
        mp::sysDraw(mp::mplayerSys);
        if (alsoTimed) alsoTimedProcs->draw(alsoTimed);
        st.PauseTiming();
        drune::objs::oamUpdate();
        st.ResumeTiming();
        ++frame;
    }
    alsoTimed = nullptr;
    korri::modules::runAll();
}

void BM_TwoPlayerFrame(benchmark::State& st) {
    playFrames(
        st, kZandunia, kRunLength, [] {}, [](int64_t f, int player) { return kPattern[(f / 20 + 4 * player) % 8]; }, [] {});
}
BENCHMARK(BM_TwoPlayerFrame)->Unit(benchmark::kMicrosecond);

// A round of 240 frames: three shots two frames apart, the reload, a charge
// held past full, the charged shot, its reload.
constexpr uint32_t S = 1u << gameinput::gkShoot, C = 1u << gameinput::gkCharge;
constexpr int64_t kRound = 240;
uint32_t armedKeys(int64_t f) {
    f %= kRound;
    if (f < 6) return f % 2 == 0 ? S : 0;
    if (f >= 76 && f < 124) return C;
    if (f == 124) return C | S;
    return 0;
}

void arm() {
    for (mp::MPlayer& p : mp::mplayers) {
        p.chargeKindsOwned = 0x7;  // power shot, warp bolt, shrink ray
        p.chargeKind = mp::ckPowerShot;
        actors::multiplayer::mchargeshot::refreshChargeShot(p);
    }
}

void BM_TwoPlayersArmedFrame(benchmark::State& st) {
    int64_t bullets = 0, chargeShots = 0, frames = 0;
    playFrames(
        st, kZandunia, kRunLength * 2, arm, [](int64_t f, int player) { return armedKeys(f + player * kRound / 2); },
        [&] {
            for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
                bullets += a->impl == &actors::bullet::BulletImpl;
                chargeShots += actors::chargeshot::isChargeShot(a);
            }
            ++frames;
        });
    const double n = frames ? static_cast<double>(frames) : 1.0;
    st.counters["bullets in flight"] = static_cast<double>(bullets) / n;
    st.counters["charge shots in flight"] = static_cast<double>(chargeShots) / n;
}
BENCHMARK(BM_TwoPlayersArmedFrame)->Unit(benchmark::kMicrosecond);

const char* indicatorsName() { return "offscreenIndicatorsSys"; }
constexpr drune::systems::SystemProcs kIndicatorsTimedApart = {.close = [](drune::systems::System* s) {
                                                                   alsoTimedProcs->close(s);
                                                               },
                                                               .getName = indicatorsName};

// The players at either end of the lower hall, 912 pixels apart: the screen
// between them, both out of view. The badges' system is timed with them.
void apart() {
    namespace oi = systems::offscreenindicators;
    mp::mplayers[0].body.x = 80 * 256;
    mp::mplayers[1].body.x = 992 * 256;
    for (mp::MPlayer& p : mp::mplayers) p.body.y = (416 - p.body.h) * 256;
    alsoTimed = oi::state.offscreenIndicatorsSys;
    if (!alsoTimed) return;
    alsoTimedProcs = alsoTimed->procs;
    alsoTimed->procs = &kIndicatorsTimedApart;
}

void BM_TwoPlayersApartFrame(benchmark::State& st) {
    namespace oi = systems::offscreenindicators;
    int64_t badges = 0, frames = 0;
    playFrames(
        st, kTotummyTemple, oi::kCountdown - 60, apart, [](int64_t, int) { return 0u; },
        [&] {
            badges += oi::state.indicators[0].visible + oi::state.indicators[1].visible;
            ++frames;
        });
    st.counters["badges showing"] = static_cast<double>(badges) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_TwoPlayersApartFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
