#include "actors/creatures/spikyball.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/bullet.h"
#include "korri/graphics/gfxnames.h"
#include "../rides_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ridetest {
namespace {

namespace ball = actors::spikyball;
namespace mp = systems::multiplayer;
namespace gfx = korri::graphics;
using ball::SpikyBall;
using ball::SpikyBallImpl;

constexpr uint16_t kKind = 73;

class SpikyBalls : public RideTest {
protected:
    static SpikyBall& data(Actor* a) { return systems::actors::dataOf<SpikyBall>(a); }
    // Runs the ball alone until its surface changes (at most `limit` frames);
    // answers the frames run.
    static int untilTurn(Actor* a, int limit = 400) {
        const uint8_t from = data(a).state;
        for (int n = 1; n <= limit; ++n) {
            a->impl->update(a);
            if (data(a).state != from) return n;
        }
        return -1;
    }
};

// A ball dropped onto a floating block lands on it and rolls round it the
// way its parameter says: over the far edge, down the side, along the
// underside, up the other side and onto the top again. Over each edge it
// does not press against the new face for six frames.
TEST_F(SpikyBalls, ItRollsRoundAFloatingBlockBothWays) {
    struct Case {
        const char* what;
        uint32_t param;
        std::vector<uint8_t> faces;
    } cases[] = {
        {"rightward along floors", 0, {ball::sbFloor, ball::sbWallDown, ball::sbCeiling, ball::sbWallUp, ball::sbFloor}},
        {"leftward along floors", 1, {ball::sbFloor, ball::sbWallDown, ball::sbCeiling, ball::sbWallUp, ball::sbFloor}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map.fill(8, 6, 9, 7, 1);  // a block of 32 x 32 px from (128, 96), in the air
        open(400);
        Actor* a = make(&SpikyBallImpl, 144, 70, c.param);
        std::vector<uint8_t> seen;
        int wrapAt = -1, pressAgainAt = -1;
        for (int n = 0; n < 600 && seen.size() < c.faces.size(); ++n) {
            const uint8_t before = data(a).state;
            a->impl->update(a);
            const uint8_t now = data(a).state;
            if (now != before) {
                seen.push_back(now);
                if (before == ball::sbFloor && now == ball::sbWallDown) wrapAt = n;
            }
            if (wrapAt >= 0 && pressAgainAt < 0 && data(a).vel.x != 0) pressAgainAt = n;
        }
        EXPECT_EQ(seen, c.faces);
        EXPECT_EQ(pressAgainAt - wrapAt, ball::kPushPause) << "frames without pressing after the edge";
        EXPECT_EQ(top(a) + 20, 96) << "back on the top";
        const bool right = c.param == 0;
        EXPECT_EQ(actors::prop::animId(data(a).anim), right ? gfx::animSpikyBallRoll : gfx::animSpikyBallRollBack);
        nextCase();
    }
}

// Rolling along the floor into a wall it climbs the wall, spinning the
// wall's way.
TEST_F(SpikyBalls, RollingIntoAWallItClimbsIt) {
    struct Case {
        const char* what;
        uint32_t param;
        int64_t wallCell, x;
        uint16_t anim;
    } cases[] = {
        {"rolling right", 0, 14, 200, gfx::animSpikyBallWall},
        {"rolling left", 1, 10, 200, gfx::animSpikyBallWallBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map.fill(c.wallCell, 0, c.wallCell, 11, 1);
        open(400);
        Actor* a = make(&SpikyBallImpl, c.x, kFloorY - 10, c.param);
        ASSERT_GT(untilTurn(a), 0);
        ASSERT_EQ(data(a).state, ball::sbFloor);
        ASSERT_GT(untilTurn(a), 0);
        EXPECT_EQ(data(a).state, ball::sbWallUp);
        EXPECT_EQ(actors::prop::animId(data(a).anim), c.anim);
        const int64_t y = top(a);
        for (int i = 0; i < 20; ++i) a->impl->update(a);
        EXPECT_LT(top(a), y - 10) << "it goes up the wall";
        nextCase();
    }
}

// In the air it falls, 51 faster each frame, until it meets the floor.
TEST_F(SpikyBalls, InTheAirItFallsUntilItMeetsAFloor) {
    open(400);
    Actor* a = make(&SpikyBallImpl, 100, 60);
    for (int n = 1; n <= 8; ++n) {
        a->impl->update(a);
        EXPECT_EQ(data(a).vel.y, 51 * n);
        EXPECT_EQ(data(a).state, ball::sbFalling);
    }
    EXPECT_GT(untilTurn(a), 0);
    EXPECT_EQ(data(a).state, ball::sbFloor);
    for (int i = 0; i < 10; ++i) a->impl->update(a);
    EXPECT_EQ(top(a) + 20, kFloorY);
}

// Shots glance off, other hits do nothing, and only a crushing hit ends it:
// a splat, sound 57 and its record waiting 600 frames.
TEST_F(SpikyBalls, OnlyACrushingHitDestroysItAndShotsGlanceOff) {
    Actor shot{};
    shot.impl = &actors::bullet::BulletImpl;
    struct Case {
        const char* what;
        systems::actors::HitInfo hit;
        uint32_t answer;
    } cases[] = {
        {"a shot", {.kind = systems::actors::hkShot, .source = &shot, .damage = 6}, ball::kGlancesOff},
        {"a slash", {.kind = systems::actors::hkSlash, .damage = 12}, 0},
        {"a hyper beam", {.kind = systems::actors::hkHyperBeam, .damage = 12}, 0},
        {"a crushing hit", {.kind = systems::actors::hkKills, .damage = 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        add(kKind, 100, kFloorY - 10);
        open(400);
        Actor* a = actorOf(0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->impl->hit(a, &c.hit), c.answer);
        const bool crushed = c.answer == 2;
        EXPECT_EQ(actorOf(0) == nullptr, crushed);
        EXPECT_EQ(played(57), crushed);
        if (crushed) {
            EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
        }
        nextCase();
    }
}

// In two-player play each player it meets is hurt and knocked away on his
// own side, and up only when the ball reaches below his middle.
TEST_F(SpikyBalls, EachPlayerItMeetsIsHurtOnHisOwnSide) {
    open(400, true);
    tp::reset();
    Actor* a = make(&SpikyBallImpl, 100, kFloorY - 10);
    for (int i = 0; i < 4; ++i) a->impl->update(a);
    const int32_t ballLeft = a->body.x, ballTop = a->body.y;
    tp::rec(0).body = {ballLeft - px(10), ballTop + px(10), 14, 27};  // on its left, his middle below its bottom
    tp::rec(1).body = {ballLeft + px(16), ballTop - px(20), 14, 27};  // on its right, his middle above its bottom
    tp::rec(0).knockbackVel = tp::rec(1).knockbackVel = {};
    tp::rec(0).mode = tp::rec(1).mode = player::pmNormal;
    a->impl->update(a);
    EXPECT_EQ(tp::tally().hurts[0], 1);
    EXPECT_EQ(tp::tally().hurts[1], 1);
    EXPECT_EQ(tp::rec(0).knockbackVel.x, -512);
    EXPECT_EQ(tp::rec(1).knockbackVel.x, 512);
    EXPECT_EQ(tp::rec(0).knockbackVel.y, 0);
    EXPECT_EQ(tp::rec(1).knockbackVel.y, -768);

    tp::rec(1).mode = player::pmDead;
    tp::rec(0).invulnTimer = 0;  // the first hurt's invulnerability over
    a->impl->update(a);
    EXPECT_EQ(tp::tally().hurts[0], 2);
    EXPECT_EQ(tp::tally().hurts[1], 1) << "a player who cannot be hurt is left alone";
}

}  // namespace
}  // namespace ridetest
