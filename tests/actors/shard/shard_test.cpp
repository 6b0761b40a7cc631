// Shards: which level shards spawn in which ability sets, the per-planet
// memory of taken shards and creature drops, the first updates in which a
// drop cannot be taken, the nearer of two players, the drop patterns and the
// payments with their flying shards.
#include "actors/shard/shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/shard/counter.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/utils.h"
#include "game_test.h"
#include "korri/kit/oam.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "pickup_level.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace {

namespace shard = actors::shard;
namespace player = systems::player;
using pickuptest::entity;
using pickuptest::px;
using pickuptest::TestLevel;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using savedata::sav;

constexpr uint16_t kShard = 38, kBigShard = 214;

class Shards : public test::GameTest {
protected:
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    static std::vector<Actor*> actorsOf(const ActorImpl* kind) {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == kind) out.push_back(a);
        return out;
    }
    // The single player standing with its centre at the pixel point.
    static void playerAt(int32_t x, int32_t y) {
        player::state.body = {px(x) - 7 * 256, px(y) - 13 * 256, 14, 27};
        player::state.center = {x, y};
    }
    static void playerAway() { playerAt(2000, -1000); }
};

// ---------------------------------------------------------------- spawning

bool guardNo() { return false; }
bool guardYes() { return true; }

TEST_F(Shards, LevelShardsSpawnInTheAbilitySetsTheirEntityLists) {
    const auto no = reinterpret_cast<systems::levels::EntityProc>(&guardNo);
    const auto yes = reinterpret_cast<systems::levels::EntityProc>(&guardYes);
    struct Case {
        uint16_t kind;
        uint32_t param;
        systems::levels::EntityProc guard;
        bool spawns[5];  // in ability sets 0..4
    };
    const Case cases[] = {
        {kShard, 84, nullptr, {true, false, true, false, true}},
        {kShard, 124, nullptr, {true, true, true, true, true}},
        {kShard, 124, no, {false, false, false, false, false}},
        {kShard, 124, yes, {true, true, true, true, true}},
        {kShard, 0, nullptr, {false, false, false, false, false}},
        {kBigShard, 0, nullptr, {true, true, true, true, true}},  // the big one ignores the sets
        {kBigShard, 0, no, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (uint8_t set = 0; set < 5; ++set) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " param " << c.param << " set " << int(set));
            restartModules();
            player::setState(set);
            TestLevel level(4, {entity(300, 300, c.kind, c.param, c.guard)});
            playerAway();
            level.open(300, 300);
            EXPECT_EQ(actorsOf(c.kind == kShard ? &shard::ShardImpl : &shard::BigShardImpl).size(),
                      c.spawns[set] ? 1u : 0u);
        }
    }
}

TEST_F(Shards, ATakenShardStaysGoneOnThePlanetAndComesBackAfterAnother) {
    // Levels 4 and 6 are on one planet, level 50 on another.
    TestLevel a(4, {entity(100, 100, 0), entity(300, 300, kShard, 124), entity(500, 300, kBigShard)});
    TestLevel b(6, {entity(300, 300, kShard, 124)});
    TestLevel c(50, {entity(300, 300, kShard, 124)});
    playerAway();
    a.open(300, 300);
    ASSERT_EQ(actorsOf(&shard::ShardImpl).size(), 1u);
    ASSERT_EQ(actorsOf(&shard::BigShardImpl).size(), 1u);
    playerAt(300, 300);
    frame();
    EXPECT_TRUE(actorsOf(&shard::ShardImpl).empty());
    EXPECT_EQ(sav.shards, 1u);
    playerAt(500, 300);
    frame();
    EXPECT_EQ(sav.shards, 6u);  // the big one is worth 5
    playerAway();

    b.open(300, 300);  // the same planet: b's shard has indexes after a's
    EXPECT_EQ(actorsOf(&shard::ShardImpl).size(), 1u);
    EXPECT_EQ(shard::state.firstShardIndex, 3);
    a.open(300, 300);
    EXPECT_TRUE(actorsOf(&shard::ShardImpl).empty());
    EXPECT_TRUE(actorsOf(&shard::BigShardImpl).empty());

    c.open(300, 300);  // another planet forgets
    a.open(300, 300);
    EXPECT_EQ(actorsOf(&shard::ShardImpl).size(), 1u);
    EXPECT_EQ(actorsOf(&shard::BigShardImpl).size(), 1u);
    EXPECT_EQ(shard::state.firstShardIndex, 0);
}

TEST_F(Shards, IndexesBeyondTheMemoryAreNeverMarked) {
    for (int64_t index : {-1, 1024, 1077}) {
        shard::setShardIndexCollected(index);
        EXPECT_FALSE(shard::isShardIndexCollected(index)) << index;
    }
    for (uint8_t b : shard::state.shardsCollected) EXPECT_EQ(b, 0);
    shard::setShardIndexCollected(1023);
    EXPECT_TRUE(shard::isShardIndexCollected(1023));
}

// ---------------------------------------------------------------- drops

TEST_F(Shards, ACreatureKilledTwiceDropsOnlyTheFirstTime) {
    TestLevel level(4, {entity(100, 100, 0)});
    playerAway();
    level.open(300, 300);
    const systems::actors::HitInfo hit{};
    shard::tryDropShards({px(300), px(300)}, hit, 7, shard::drop4Shards);
    EXPECT_EQ(actorsOf(&shard::DroppedShardImpl).size(), 4u);
    shard::tryDropShards({px(300), px(300)}, hit, 7, shard::drop4Shards);
    EXPECT_EQ(actorsOf(&shard::DroppedShardImpl).size(), 4u);
    // Without a memory (-1) every kill drops.
    shard::tryDropShards({px(300), px(300)}, hit, -1, shard::drop3Shards);
    shard::tryDropShards({px(300), px(300)}, hit, -1, shard::drop3Shards);
    EXPECT_EQ(actorsOf(&shard::DroppedShardImpl).size(), 10u);
}

// The first two words of a source actor's own fields are its velocity.
struct Mover {
    int32_t vx, vy;
};

TEST_F(Shards, DropsFlyOffWithHalfTheSpeedOfWhatHitTheCreature) {
    TestLevel level(4, {entity(100, 100, 0)});
    playerAway();
    level.open(300, 300);
    Actor* source = systems::actors::createImpl(&shard::DepositedShardImpl, {px(0), px(0)}, 0);
    ASSERT_NE(source, nullptr);
    struct Case {
        Mover v;  // of the source; none when zero
        bool hasSource;
        int32_t vx, vy;
    };
    const Case cases[] = {
        {{0, 0}, false, 0, -512},
        {{601, -301}, true, 300, -150},
        {{-600, 600}, true, -300, 1200},  // falling: quadrupled
        {{100, 1}, true, 50, -512},       // a halved vertical speed of 0 becomes -512
    };
    for (const Case& c : cases) {
        source->as<Mover>() = c.v;
        systems::actors::HitInfo hit{};
        hit.source = c.hasSource ? source : nullptr;
        drune::utils::noiseIndex8 = 3;  // the cluster takes 5 and 3, the single shard 0
        const size_t before = actorsOf(&shard::DroppedShardImpl).size();
        shard::tryDropShards({px(300), px(300)}, hit, -1, shard::drop3ShardsFast);
        const auto dropped = actorsOf(&shard::DroppedShardImpl);
        ASSERT_EQ(dropped.size(), before + 1);
        // The shard made last is the newest of its layer: find the one at its start.
        Actor* d = nullptr;
        for (Actor* a : dropped)
            if (a->body.x == px(296) && a->body.y == px(296)) d = a;
        ASSERT_NE(d, nullptr);
        const Mover& v = d->as<Mover>();
        EXPECT_EQ(v.vx, c.vx);
        EXPECT_EQ(v.vy, c.vy);
        for (Actor* a : actorsOf(&shard::DroppedShardImpl)) systems::actors::destroyActor(a);
    }
}

TEST_F(Shards, ADropCannotBeTakenInItsFirstTwoUpdatesWhateverTheDistance) {
    TestLevel level(4, {entity(100, 100, 0)});
    level.open(300, 300);
    playerAt(300, 300);
    shard::drop3Shards({px(300), px(300)}, {0, 0});
    shard::dropShardPair({px(300), px(300)}, {0, 0});
    for (int update = 1; update <= 2; ++update) {
        frame();
        EXPECT_EQ(sav.shards, 0u) << update;
        EXPECT_EQ(actorsOf(&shard::DroppedShardImpl).size(), 3u);
        EXPECT_EQ(actorsOf(&shard::ShardClusterImpl).size(), 1u);
    }
    frame();
    EXPECT_EQ(sav.shards, 5u);  // three single shards and the cluster's two
    EXPECT_TRUE(actorsOf(&shard::DroppedShardImpl).empty());
    EXPECT_TRUE(actorsOf(&shard::ShardClusterImpl).empty());
    EXPECT_EQ(accolades::accoladeStats[0].shards, 5);
}


TEST_F(Shards, DropPatternsSpreadTheirShardsAndFollowTheNoise) {
    TestLevel level(4, {entity(100, 100, 0)});
    playerAway();
    level.open(300, 300);
    drune::utils::noiseIndex8 = 0;  // 6, 4, 1, 5, ...
    shard::drop4Shards({px(300), px(300)}, {10, -20});
    std::vector<Mover> seen;
    std::vector<int64_t> bounce;
    for (Actor* a : actorsOf(&shard::DroppedShardImpl)) seen.push_back(a->as<Mover>());
    ASSERT_EQ(seen.size(), 4u);
    // Newest first among equal layers: the last made leads the list.
    const int32_t vx[4] = {10 + 230, 10 + 76, 10 - 76, 10 - 230};
    const int32_t noise[4] = {5, 1, 4, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].vx, vx[i]) << i;
        EXPECT_EQ(seen[i].vy, -20 - 64 * noise[i]) << i;
    }
    EXPECT_EQ(drune::utils::noiseIndex8, 4);

    // A full pool makes fewer shards; the noise moves on for each all the same.
    for (Actor* a : actorsOf(&shard::DroppedShardImpl)) systems::actors::destroyActor(a);
    frame();
    while (systems::actors::freeSlots() > 2) systems::actors::createImpl(&shard::DepositedShardImpl, {px(0), px(900)}, 0);
    drune::utils::noiseIndex8 = 0;
    shard::drop4Shards({px(300), px(300)}, {0, 0});
    EXPECT_EQ(actorsOf(&shard::DroppedShardImpl).size(), 2u);
    EXPECT_EQ(drune::utils::noiseIndex8, 4);
}

TEST_F(Shards, InTwoPlayerModeADropFliesToTheNearerPlayer) {
    namespace mp = systems::multiplayer;
    TestLevel level(4, {entity(100, 100, 0)});
    level.open(300, 300, false, true);
    tp::reset();
    tp::rec(0).body = {px(100), px(280), 14, 27};  // 193 px away
    tp::rec(1).body = {px(360), px(280), 14, 27};  // 67 px away
    shard::drop3Shards({px(300), px(300)}, {0, 0});
    shard::allShardsStopBouncing();  // home at once
    for (int i = 0; i < 120 && !actorsOf(&shard::DroppedShardImpl).empty(); ++i) frame();
    EXPECT_TRUE(actorsOf(&shard::DroppedShardImpl).empty());
    EXPECT_EQ(sav.shards, 3u);
    EXPECT_EQ(accolades::accoladeStats[1].shards, 3);
    EXPECT_EQ(accolades::accoladeStats[0].shards, 0);

    // A level shard goes to the first player touching it; an absent one takes nothing.
    TestLevel shards(6, {entity(300, 300, kShard, 124)});
    shards.open(300, 300, false, true);
    tp::rec(0).body = {px(295), px(290), 14, 27};
    tp::rec(1).body = {px(295), px(290), 14, 27};
    tp::rec(0).id = -1;
    frame();
    EXPECT_EQ(actorsOf(&shard::ShardImpl).size(), 1u);
    tp::rec(0).id = 0;
    frame();
    EXPECT_TRUE(actorsOf(&shard::ShardImpl).empty());
    EXPECT_EQ(accolades::accoladeStats[0].shards, 1);
}


TEST_F(Shards, APaidShardLandsOnItsTwentiethUpdateAndFliesInFrontOnTheWay) {
    TestLevel level(4, {entity(100, 100, 0)});
    playerAway();
    level.open(300, 300);
    shard::createDepositedShard({px(200), px(300)}, {px(300), px(300)}, 7, true);
    std::vector<int> priorities;
    int updates = 0;
    while (!actorsOf(&shard::DepositedShardImpl).empty() && updates < 40) {
        frame();
        ++updates;
        const OBJ_ATTR& e = korri::kit::oamMem()[255];
        if (!actorsOf(&shard::DepositedShardImpl).empty()) priorities.push_back(static_cast<int>(e.attr2 >> 11 & 3));
    }
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(sav.shards, 7u);
    ASSERT_EQ(priorities.size(), 19u);
    // t passes 113 on the 9th update (9 x 14 = 126): in front from then on.
    for (size_t i = 0; i < priorities.size(); ++i) EXPECT_EQ(priorities[i], i < 8 ? 2 : 1) << i;
}

// ---------------------------------------------------------------- payments

// A character to pay or be paid by: a body and nothing else.
const char* npcName() { return "Npc"; }
void npcCreate(Actor* a, uint32_t) { a->body.w = a->body.h = 16; }
void npcNothing(Actor*) {}
constexpr ActorImpl NpcImpl = {
    .getName = npcName, .create = npcCreate, .destroy = npcNothing, .update = npcNothing, .draw = npcNothing};

struct Payment {
    uint64_t amount;
    bool toPlayer;
};
Payment gPayment{};
Actor* gPayer = nullptr;
void payScript(drune::lib::lcoro::Coro&) { shard::Actor_Payment(gPayer, gPayment.amount, gPayment.toPlayer); }

class Payments : public Shards {
protected:
    void SetUp() override {
        Shards::SetUp();
        level.open(300, 300);
        openCutsceneSys();
        playerAt(300, 300);
    }
    struct Run {
        int flying = 0;                // flying shards made
        int frames = 0;                // until the step returned
        std::vector<uint32_t> changes;  // of the balance, frame by frame (where it changed)
    };
    Run pay(Actor* from, uint64_t amount, bool toPlayer) {
        gPayer = from;
        gPayment = {amount, toPlayer};
        systems::cutscene::startScript(payScript);
        Run r{};
        std::vector<systems::actors::ActorRef> seen;
        while (systems::cutscene::scriptInProgress() && r.frames < 2000) {
            const uint32_t before = sav.shards;
            frame();
            if (sav.shards != before) r.changes.push_back(toPlayer ? sav.shards - before : before - sav.shards);
            ++r.frames;
            for (Actor* a : actorsOf(&shard::DepositedShardImpl)) {
                const systems::actors::ActorRef ref(a);
                if (std::find(seen.begin(), seen.end(), ref) == seen.end()) seen.push_back(ref);
            }
        }
        r.flying = static_cast<int>(seen.size());
        return r;
    }
    TestLevel level{4, {entity(100, 100, 0)}};
};

TEST_F(Payments, SplitIntoFlyingShardsAndAFinalRemainder) {
    Actor* npc = systems::actors::createImpl(&NpcImpl, {px(200), px(300)}, 0);
    // Each flying shard's value arrives on its own; the remainder comes with
    // the last one (the step pays it in the frame the last shard lands).
    struct Case {
        uint64_t amount;
        int flying;
        uint32_t each, remainder;
    };
    for (const Case c : {Case{170, 25, 6, 20}, Case{1000, 25, 40, 0}, Case{30, 5, 6, 0}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.amount);
        sav.shards = 0;
        const Run r = pay(npc, c.amount, true);
        EXPECT_EQ(sav.shards, c.amount);
        EXPECT_EQ(r.flying, c.flying);
        std::vector<uint32_t> want(static_cast<size_t>(c.flying), c.each);
        if (!want.empty()) want.back() += c.remainder;
        EXPECT_EQ(r.changes, want);
        EXPECT_GE(r.frames, 1);
    }
    // The player pays: the balance goes down by the amount.
    sav.shards = 200;
    const Run r = pay(npc, 170, false);
    EXPECT_EQ(sav.shards, 30u);
    EXPECT_EQ(r.flying, 25);
}

TEST_F(Payments, AFullPoolKeepsTheBalanceRight) {
    Actor* npc = systems::actors::createImpl(&NpcImpl, {px(200), px(300)}, 0);
    while (systems::actors::freeSlots() > 0) systems::actors::createImpl(&shard::BigShardImpl, {px(0), px(900)}, 0);
    sav.shards = 0;
    const Run full = pay(npc, 170, true);
    EXPECT_EQ(full.flying, 0);
    EXPECT_EQ(sav.shards, 170u);  // every shard's value was paid with the remainder

    // Room for a few at a time: the rest waits in the remainder.
    for (int i = 0; i < 3; ++i) systems::actors::destroyActor(actorsOf(&shard::BigShardImpl)[0]);
    frame();
    sav.shards = 0;
    const Run some = pay(npc, 500, true);
    EXPECT_GT(some.flying, 0);
    EXPECT_LT(some.flying, 25);
    EXPECT_EQ(sav.shards, 500u);
}

}  // namespace
