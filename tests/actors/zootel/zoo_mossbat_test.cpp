#include "actors/zootel/zoo_mossbat.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "systems/cutscene.h"
#include "zoo_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace zoomossbattest {
namespace {

using namespace zootest;
namespace zm = actors::zoo_mossbat;
using zm::ZooMossbatImpl;

constexpr int64_t kX = 200, kY = 60;

class ZooMossbats : public ZooTest {
protected:
    static zm::ZooMossbatData& of(Actor* a) { return zm::dataOf(a); }
    // A bat of a variant from its entity record (hanging), two players'
    // records standing in, both far away.
    Actor* hangingBat(uint32_t variant) {
        savedata::sav.capturedSpecies = 7u << 9;
        add(151, kX, kY, variant << 2);
        openZoo(460, true);
        standAt(0, 460, kFloorY);
        Actor* a = actorOf(0);
        EXPECT_NE(a, nullptr);
        return a;
    }
    static void flyAt(Actor* a, int64_t x, int64_t y) {
        zm::setState(a, zm::zmFlying);
        a->body.x = px(x) - a->body.w * 128;
        a->body.y = px(y) - a->body.h * 128;
        of(a).vel = {};
    }
};

// It hangs until a living player's centre passes 20 to 149 px below its
// centre and within 16 px of it, and never while a script runs.
TEST_F(ZooMossbats, WakesWhenAPlayerPassesBelow) {
    struct Case {
        int64_t dx, dy;
        bool wakes;
        bool dead = false, script = false;
    };
    const Case cases[] = {
        {0, 20, true}, {0, 19, false}, {0, 149, true}, {0, 150, false}, {-16, 60, true},
        {16, 60, false}, {0, 60, false, true}, {0, 60, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        nextCase();
        Actor* a = hangingBat(1);
        ASSERT_EQ(of(a).state, zm::zmHanging);
        const int64_t cx = centreXOf(a), cy = centreYOf(a);
        centreAt(0, cx + c.dx, cy + c.dy);
        if (c.dead) tp::rec(0).mode = systems::player::pmDead;
        if (c.script) systems::cutscene::startScript(waitForever);
        frame();
        EXPECT_EQ(of(a).state, c.wakes ? zm::zmFlying : zm::zmHanging);
        if (c.wakes) {
            EXPECT_EQ(a->body.w, 16);
            EXPECT_EQ(a->body.h, 12);
            EXPECT_EQ(centreXOf(a), cx - 8 + 0) << "the medium bat moves 8 px left as it leaves its perch";
        }
    }
}

// A touch knocks the bat away from the player at 3, 2 or 1 px a frame by
// variant (not at all with the player right under its centre) and keeps it
// from steering for 30 frames, during which it only glides and slows.
TEST_F(ZooMossbats, TouchKnocksByVariant) {
    struct Case {
        uint32_t variant;
        int64_t playerDx;  // the player's centre from the bat's
        int32_t knock;
    };
    const Case cases[] = {{0, 2, -768}, {1, 2, -512}, {2, 2, -256}, {2, -2, 256}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + " at " + std::to_string(c.playerDx));
        nextCase();
        Actor* a = hangingBat(c.variant);
        flyAt(a, 200, 176);
        if (c.playerDx < 0) of(a).words.attr1 |= prop::kHFlip;  // facing the player
        centreAt(0, 200 + c.playerDx, 178);
        const int64_t before = centreXOf(a);
        frame();
        EXPECT_EQ(of(a).timer, zm::kTouchCooldown);
        EXPECT_EQ(of(a).knock.x, c.knock);
        EXPECT_EQ(tp::tally().hurts[0], 0) << "nobody is hurt";
        standAt(0, 460, kFloorY);
        const int32_t vx = of(a).vel.x;
        frame();
        EXPECT_EQ(of(a).timer, zm::kTouchCooldown - 1);
        EXPECT_EQ(of(a).vel.x, (vx * 250) >> 8) << "no steering, only damping";
        EXPECT_EQ(of(a).state, zm::zmFlying) << "no turning either";
        if (std::abs(c.knock) >= 512) {
            EXPECT_EQ(centreXOf(a) < before, c.knock < 0);
        }
    }
}

// Walls: a zoo wall throws it back at half its speed; a floor stops its fall.
TEST_F(ZooMossbats, WallBounceAndFloorStop) {
    map.fill(16, 0, 16, 11, 125);
    Actor* a = hangingBat(0);
    flyAt(a, 250, 100);
    standAt(0, 100, kFloorY);  // behind it: it would steer left; hold it still
    of(a).timer = 100;
    of(a).vel = {400, 0};
    frame();
    frame();
    EXPECT_LT(of(a).vel.x, 0) << "bounced";
    EXPECT_LE(a->body.x >> 8, 256 - a->body.w);
    flyAt(a, 150, 186);
    of(a).timer = 100;
    of(a).vel = {0, 400};
    frame();
    frame();
    EXPECT_EQ(of(a).vel.y, 0);
    EXPECT_EQ((a->body.y >> 8) + a->body.h, kFloorY);
}

// Steering toward a player behind it turns it (the turn animation, then the
// flip), with the flip set while it faces left.
TEST_F(ZooMossbats, TurnsWhenThePlayerPassesBehind) {
    Actor* a = hangingBat(2);
    flyAt(a, 200, 100);
    ASSERT_FALSE(of(a).words.attr1 & prop::kHFlip) << "facing right";
    standAt(0, 80, kFloorY);
    frame();
    EXPECT_EQ(of(a).state, zm::zmTurning);
    for (int f = 0; f < 20 && of(a).state == zm::zmTurning; ++f) frame();
    EXPECT_EQ(of(a).state, zm::zmFlying);
    EXPECT_TRUE(of(a).words.attr1 & prop::kHFlip);
}

}  // namespace
}  // namespace zoomossbattest
