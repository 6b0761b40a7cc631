// One frame of a character following the player over the outpost basement's
// storerooms (ledges, one-way shelves, a shaft): the Professor, and Rudodir.
// The player's centre sweeps to and fro along the rooms at running speed,
// so the follower runs, waits, turns, jumps and now and then is put back
// beside him. Timed: the follower's update and draw (the follow brain, his
// moves and animation, his sprite). Untimed: the player's sweep and the
// sprite table's end-of-frame pass.
#include <benchmark/benchmark.h>

#include "actors/npcs/astronomer.h"
#include "actors/npcs/rudodir.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

using systems::actors::Actor;

constexpr int kBasementLevel = 32;
constexpr int32_t kFrom = 900, kTo = 1700, kFloor = 832;  // the storerooms' span and floor, pixels

void followFrame(benchmark::State& st, const systems::actors::ActorImpl* kind, uint32_t followMode) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    systems::world::openWorldSys(systems::levels::levelList[kBasementLevel], kBasementLevel, false);
    openCameraSys();
    openActorSys();
    auto& player = systems::player::state;
    player.center = {1200, kFloor - 16};
    Actor* a = systems::actors::createImpl(kind, {1280 * 256, (kFloor - 16) * 256}, followMode << 2);
    a->flags |= systems::actors::afNeverDespawn;
    int32_t dir = 2;
    for (auto _ : st) {
        a->impl->update(a);
        a->impl->draw(a);
        st.PauseTiming();
        player.vel.x = dir * 256;
        player.center.x += dir;
        if (player.center.x <= kFrom || player.center.x >= kTo) dir = -dir;
        drune::objs::oamUpdate();
        st.ResumeTiming();
    }
    st.counters["x"] = static_cast<double>(a->body.x >> 8);
}

void BM_AstronomerFollowing(benchmark::State& st) { followFrame(st, &actors::npcs::AstronomerImpl, 7); }
void BM_RudodirFollowing(benchmark::State& st) { followFrame(st, &actors::npcs::RudodirImpl, 2); }

}  // namespace

BENCHMARK(BM_AstronomerFollowing);
BENCHMARK(BM_RudodirFollowing);
