// One frame of thirty characters on the template, all on screen (so each
// copies its frame and writes its sprite), ten of them with talk zones over
// the standing player (so ten claims are weighed every frame, and the arrow
// drawn). Timed: every system's update and draw (actor_frame.h).
#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "actor_frame.h"
#include "actors/npcs/roster.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

using systems::actors::ActorImpl;

constexpr int kCells = 64;
constexpr int kCharacters = 30;
constexpr int kInReach = 10;

const ActorImpl* const kKinds[] = {&actors::npcs::ApoImpl,    &actors::npcs::RivevImpl, &actors::npcs::JeekoImpl,
                                   &actors::npcs::MordecaiImpl, &actors::npcs::BanbanImpl, &actors::npcs::TamskImpl};

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    systems::levels::LevelData level{};

    Scene() {
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openActorSys();
        benchactors::keepPlayer(153, 147);
        systems::player::state.onFloor = true;
        for (int i = 0; i < kCharacters; ++i) {
            // The first ten within 40 pixels of the player, the rest spread over the screen.
            const int32_t x = i < kInReach ? 140 + 5 * i : 20 + 14 * (i - kInReach);
            const int32_t y = i < kInReach ? 130 : 40 + (i % 3) * 40;
            systems::actors::createImpl(kKinds[i % std::size(kKinds)], {x * 256, y * 256}, 0);
        }
    }
};

void BM_NpcsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    benchactors::frames(st, [] {});
    int characters = 0;
    for (const ActorImpl* kind : kKinds) characters += benchactors::live(kind);
    st.counters["characters"] = characters;
    st.counters["held by the player"] = systems::player::state.interactor.get() != nullptr;
    korri::modules::runAll();
}
BENCHMARK(BM_NpcsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
