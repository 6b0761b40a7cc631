// One player frame on the proving grounds: the update with its collision
// probes, moves and camera focus, and the draw (sprite and its tiles). The
// player plays the storyboard's run over and over (standing, jumping,
// running over slopes, ledges, ice, conveyors and the hill, teetering,
// looking, across the seam); the other systems of the scene run untimed.
#include <benchmark/benchmark.h>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "fake_host.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "scenes/playertest/playertest.h"
#include "systems/player.h"

namespace {

namespace player = systems::player;

const char* benchName() { return "playerSys"; }
// The player's record keeps only its close: the frame below calls its
// update and draw itself, timed, after the other systems ran untimed.
constexpr uint32_t R = 1u << gameinput::gkRight, L = 1u << gameinput::gkLeft, U = 1u << gameinput::gkUp,
                   J = 1u << gameinput::gkJump, K = 1u << gameinput::gkLook;
struct Step {
    int64_t frame;
    uint32_t keys;
};
constexpr Step kRun[] = {{0, 0},       {30, J},     {46, 0},      {80, R},      {190, R | J}, {205, R},
                         {246, R | J}, {262, R},    {295, 0},     {330, K | L}, {331, K},     {345, 0},
                         {350, K | U}, {380, 0},    {390, R},     {541, R | J}, {560, R}};
constexpr int64_t kRunLength = 700;

uint32_t keysAt(int64_t frame) {
    uint32_t keys = 0;
    for (const Step& s : kRun)
        if (s.frame <= frame) keys = s.keys;
    return keys;
}

constexpr drune::systems::SystemProcs kTimedApart = {.close = player::close, .getName = benchName};

void BM_PlayerFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    openRumblerSys(false);
    drune::scenes::setScene(&scenes::playertest::PlayerTestLevel);
    drune::scenes::updateScene();
    player::state.playerSys->procs = &kTimedApart;
    int64_t frame = 0;
    for (auto _ : st) {
        st.PauseTiming();
        if (frame == kRunLength) {
            drune::scenes::setScene(&scenes::playertest::PlayerTestLevel);
            drune::scenes::updateScene();
            player::state.playerSys->procs = &kTimedApart;
            frame = 0;
        }
        gameinput::controls[0].keysNow = keysAt(frame);
        drune::scenes::updateScene();  // input, world, camera, tile engine: not counted
        st.ResumeTiming();
        player::update(player::state.playerSys);
        player::draw(player::state.playerSys);
        st.PauseTiming();
        drune::objs::oamUpdate();
        st.ResumeTiming();
        ++frame;
    }
    korri::modules::runAll();
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
