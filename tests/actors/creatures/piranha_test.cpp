// The piranha and the mini piranha.
#include "actors/creatures/piranha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../rides_fixture.h"
#include "actors/shard/shard.h"
#include "korri/graphics/gfxnames.h"
#include "systems/capture.h"
#include "wendle/accolades.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace piranhatest {
namespace {

using namespace ridetest;
namespace piranha = actors::piranha;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
using piranha::PiranhaData;
using systems::actors::HitInfo;

constexpr uint16_t kPiranhaKind = 96;
constexpr int64_t kHomeX = 256, kSpawnY = 200;
constexpr int64_t kHomeY = kSpawnY - 10;

class Piranha : public RideTest {
protected:
    // Two players parked far off; the fish's entity near the stand-ins'
    // camera at the origin.
    Actor* openWith(uint32_t param) {
        levels::SpawnInfo& e = add(kPiranhaKind, kHomeX, kSpawnY, param);
        e.nearRect = e.farRect = {-300, -300, 600, 400};
        open(600, true);
        openCreatureSystems();
        accolades::state = {};
        park(0);
        park(1);
        effects();
        return actorOf(0);
    }
    static void park(int p) { tp::rec(p).body = {px(480 + 20 * p), px(20), 14, 27}; }
    static PiranhaData& of(Actor* a) { return piranha::dataOf(a); }
    // Its centre from home, pixels (the spawner may put it on another
    // repeat of the small level).
    static int64_t fromHome(Actor* a) {
        const int64_t d = ((a->body.x + a->body.w * 128) >> 8) - (of(a).home.x >> 8);
        return ((d % 512) + 768) % 512 - 256;
    }
    static int64_t centreY(Actor* a) { return (a->body.y + a->body.h * 128) >> 8; }
    static bool flipped(Actor* a) { return of(a).words.attr1 & actors::prop::kHFlip; }
    // Frames until the fish is in `state` or gone.
    static int until(Actor* a, uint8_t state, int limit = 400) {
        int n = 0;
        while (a->impl && of(a).state != state && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    static HitInfo shot(int64_t damage) { return {.kind = sa::hkShot, .source = nullptr, .damage = damage, .player = 0}; }
};

// The leaps by pattern and side: the first 20 frames after it is made, the
// next 40 after each dive; straight up from home, or in arcs from 44 px on
// one side of home to 44 px on the other, alternating. Under water it is no
// target for shots; in the air it is.
TEST_F(Piranha, ItLeapsByItsPatternAndSide) {
    struct Case {
        const char* name;
        uint32_t param;
        int64_t startX;   // its centre before the first leap, from home
        int32_t firstVx;
        int64_t landX;    // its centre after the first dive, from home
    };
    const Case cases[] = {
        {"straight", 0, 0, 0, 0},
        {"arcs from the left", 1u << 2, -44, 384, 44},
        {"arcs from the right", 1u << 2 | 1u, 44, -384, -44},
    };
    for (const Case& c : cases) {
        nextCase();
        Actor* a = openWith(c.param);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(fromHome(a), c.startX) << c.name;
        EXPECT_FALSE(a->flags & sa::afShootable) << c.name;
        EXPECT_EQ(until(a, piranha::psLeaping), 20) << c.name;
        EXPECT_EQ(of(a).vel.x, c.firstVx) << c.name;
        EXPECT_TRUE(a->flags & sa::afShootable) << c.name;
        EXPECT_TRUE(played(62)) << c.name;
        const int air = until(a, piranha::psUnderWater);
        EXPECT_GT(air, 60) << c.name;
        EXPECT_LT(air, 80) << c.name;
        EXPECT_EQ(fromHome(a), c.landX) << c.name;
        EXPECT_FALSE(a->flags & sa::afShootable) << c.name;
        EXPECT_EQ(until(a, piranha::psLeaping), 40) << c.name;
        EXPECT_EQ(of(a).vel.x, -c.firstVx) << c.name << ": the other way";
    }
}

// The flip follows its flight: a straight leap turns over once it falls, an
// arc while it flies left; the turned sprite's angle points where it flies.
TEST_F(Piranha, ItFacesWhereItFlies) {
    Actor* a = openWith(0);
    until(a, piranha::psLeaping);
    EXPECT_FALSE(flipped(a));
    EXPECT_EQ(of(a).angle, 0xC000) << "straight up";
    while (of(a).vel.y <= 0) frame();
    frame();
    EXPECT_TRUE(flipped(a));
    EXPECT_EQ(of(a).angle, 0x4000) << "straight down";

    nextCase();
    a = openWith(1u << 2 | 1u);
    until(a, piranha::psLeaping);
    EXPECT_TRUE(flipped(a)) << "an arc to the left";
}

// A hit in the air holds it still for 20 frames, then it falls on straight
// down, keeping its speed, and dives where it falls; a hit that kills it
// drops its shards where it was hit.
TEST_F(Piranha, AHitHoldsItThenDropsIt) {
    Actor* a = openWith(1u << 2);
    until(a, piranha::psLeaping);
    frames(10);
    const HitInfo h = shot(6);
    EXPECT_EQ(piranha::PiranhaImpl.hit(a, &h), 0u);
    const drune::types::Body held = a->body;
    const int32_t vy = of(a).vel.y;
    EXPECT_EQ(until(a, piranha::psFalling), 20);
    EXPECT_EQ(a->body, held) << "still meanwhile";
    frame();
    EXPECT_EQ(a->body.x, held.x);
    EXPECT_EQ(of(a).vel.y, vy + 32);
    until(a, piranha::psUnderWater);
    EXPECT_EQ(a->body.x, held.x) << "no return to home";
    EXPECT_EQ(until(a, piranha::psLeaping), 40);

    // Shot down in the air: three shards from where it was.
    nextCase();
    a = openWith(0);
    actors::shard::numberShardIndexes(kLevel);
    until(a, piranha::psLeaping);
    frames(8);
    const int shards = liveOf(&actors::shard::DroppedShardImpl);
    const HitInfo kill = shot(30);
    EXPECT_EQ(piranha::PiranhaImpl.hit(a, &kill), 2u);
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl) - shards, 3);
    EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
}

// In the air it bites a player it touches (damage 1) within its body less
// 5 px a side.
TEST_F(Piranha, ItBitesInTheAir) {
    Actor* a = openWith(0);
    until(a, piranha::psLeaping);
    frames(6);
    tp::rec(0).body = {a->body.x + px(a->body.w - 6), a->body.y, 14, 27};  // 1 px inside the bite box
    frame();
    EXPECT_EQ(tp::tally().hurts[0], 1);
}

// Shrunk, the mini piranha falls in where the shrink left it and leaps on in
// the pattern and to the side the piranha's next leap would have taken;
// any damaging hit removes it with its shards.
TEST_F(Piranha, TheMiniPiranhaLeapsOnAndDiesToAnyHit) {
    Actor* a = openWith(1u << 2);
    until(a, piranha::psLeaping);
    until(a, piranha::psUnderWater);
    ASSERT_EQ(of(a).leapCounter, 1);
    ASSERT_EQ(piranha::PiranhaImpl.shrink(a), 0u);
    Actor* mini = nullptr;
    for (int f = 0; f < 120 && !mini; ++f) {
        frame();
        mini = nthOf(&piranha::MiniPiranhaImpl, 0);
    }
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(of(mini).state, piranha::psFalling);
    EXPECT_EQ(of(mini).home.y, px(kHomeY)) << "its home from the piranha's record";
    until(mini, piranha::psLeaping);
    EXPECT_EQ(of(mini).vel.x, -384) << "to the left, as the piranha's next leap";
    until(mini, piranha::psUnderWater);
    EXPECT_EQ(fromHome(mini), -44);
    const int shards = liveOf(&actors::shard::DroppedShardImpl);
    until(mini, piranha::psLeaping);
    const HitInfo h = shot(1);
    EXPECT_EQ(piranha::MiniPiranhaImpl.hit(mini, &h), 2u);
    EXPECT_EQ(mini->impl, nullptr);
    EXPECT_GE(liveOf(&actors::shard::DroppedShardImpl), shards);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
}

}  // namespace
}  // namespace piranhatest
