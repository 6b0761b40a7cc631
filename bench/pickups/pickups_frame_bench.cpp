// One frame of a busy Croxco level for the shard and altar code: 40 level
// shards turning and bobbing on screen, 24 dropped shards and 8 clusters
// bouncing, three altars with their beams closed and their emblems, and the
// shard counter showing a toast. Timed: the whole systems' update and draw.
// Untimed, each frame: drops that flew away are made again.
#include <benchmark/benchmark.h>

#include <vector>

#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "pickup_level.h"
#include "systems/altars.h"
#include "systems/player.h"
#include "wendle/toasts.h"

namespace {

namespace shard = actors::shard;
using pickuptest::entity;
using pickuptest::px;

int count(const systems::actors::ActorImpl* kind) {
    int n = 0;
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        n += a->impl == kind;
    return n;
}

void refill() {
    while (count(&shard::DroppedShardImpl) < 24) shard::drop4Shards({px(200), px(250)}, {0, -300});
    while (count(&shard::ShardClusterImpl) < 8) shard::dropShardPair({px(250), px(250)}, {0, -300});
}

void BM_PickupsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    {
        std::vector<pickuptest::SpawnInfo> list = {entity(100, 306, 0)};
        for (int i = 0; i < 40; ++i) list.push_back(entity(20 + 7 * i, 200 + (i % 5) * 12, 38, 124));
        for (int x : {60, 160, 260}) list.push_back(entity(x, 320, 11 + (x / 100) % 3));
        pickuptest::TestLevel level(4, list);
        systems::altars::itemTaken = true;  // every beam closed
        systems::player::state.body = {px(2000), px(0), 14, 27};  // far away: nothing is taken
        level.open(160, 240, true);
        toasts::showToast(1000000, "Shards and altars", false, toasts::kTagOneOff, 3);
        refill();
        for (auto _ : st) {
            drune::systems::updateSystems();
            drune::systems::drawSystems();
            st.PauseTiming();
            drune::objs::oamUpdate();
            refill();
            st.ResumeTiming();
        }
        st.counters["actors"] = static_cast<double>(systems::actors::pool.count);
        drune::systems::closeLocalSystems();
    }
    korri::modules::runAll();
}
BENCHMARK(BM_PickupsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
