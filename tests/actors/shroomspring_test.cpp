/*
 * Checks when a spring catches a player and how hard it throws him. Each test makes one spring
 * through openWith, places the players by hand with put, runs the spring's update with step, and
 * then reads back the speed, knockback, position, sound or animation. Positions and speeds are
 * 24.8 fixed point, so 256 is one pixel and upward is negative. The order matters: put has to come
 * after openWith and just before the step it is meant for.
 */
#include "actors/shroomspring.h"

#include <gtest/gtest.h>

#include "korri/graphics/gfxnames.h"
#include "rides_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ridetest {
namespace {

namespace spring = actors::shroomspring;
namespace mp = systems::multiplayer;
namespace gfx = korri::graphics;
using spring::ShroomSpringImpl;

// Both strengths are stored at half the speed they give: 281 throws at -562 and 640 at -1280. Each
// has to stay below 8192, or n runs into high and high into the red bit.
constexpr uint32_t param(uint32_t n, uint32_t high, bool red = false) { return n << 3 | high << 16 | (red ? 1u << 29 : 0); }
constexpr int64_t kX = 160;
constexpr int64_t kEntityY = kFloorY - 17;  // the body stands on the floor: top 172, bottom 192
constexpr int32_t kTop = px(kFloorY - 20);

class ShroomSprings : public RideTest {
protected:
    Actor* spring = nullptr;
    void openWith(uint32_t springParam, bool twoPlayers = false) {
        open(40, twoPlayers);
        spring = make(&ShroomSpringImpl, kX, kEntityY, springParam);
        effects();
    }
    // Player p's body, speed and knockback as one case sets them (24.8).
    static void put(int p, drune::types::Body body, int32_t vy, int32_t knockY = 0) {
        // The struct is const yet assigned through, so its members refer to the player's own state
        // and these writes land there.
        const mp::PlayerFields f = mp::mplayerFields(p);
        f.body = body;
        f.vel = {0, vy};
        f.knockbackVel = {0, knockY};
    }
    // A 14 x 27 body whose feet stand `feet` (24.8) below the spring's top and
    // whose left edge is at `left` (24.8).
    static drune::types::Body feetAt(int32_t left, int32_t feet) { return {left, kTop + feet - px(27), 14, 27}; }
    // Calls the spring's update alone, not a whole game frame, so the player stays where put left
    // him.
    void step() { spring->impl->update(spring); }
};

TEST_F(ShroomSprings, ItCatchesAPlayerWhoseFeetAreInItsTopBandUnlessRisingFast) {
    // The spring spans x 146 to 174: `body` is its left edge, and `mid` centres the 14 px wide
    // player on it.
    const int32_t body = px(kX - 14), mid = px(kX - 7);
    struct Case {
        const char* what;
        int32_t left, feet, vy;
        bool caught;
    } cases[] = {
        {"falling onto the cap", mid, px(2), 300, true},
        {"walking in from the side, feet 10 px down", body - px(14) + 1, px(10), 0, true},
        {"feet a step below the band", mid, px(10) + 1, 0, false},
        {"feet a step above the cap", mid, -1, 300, false},
        {"rising by a quarter pixel", mid, px(4), -64, true},
        {"rising faster", mid, px(4), -65, false},
        {"its right edge a pixel left of the body", body - px(15), px(4), 0, true},
        {"a step further left", body - px(15) - 1, px(4), 0, false},
        {"its left edge a pixel right of the body", body + px(29), px(4), 0, true},
        {"a step further right", body + px(29) + 1, px(4), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWith(param(281, 640));
        // The knockback starts at 100 so that a catch shows it adds -512 to what is there instead
        // of replacing it.
        put(0, feetAt(c.left, c.feet), c.vy, 100);
        step();
        const player::State& pl = p();
        if (c.caught) {
            EXPECT_EQ(pl.body.y + pl.body.h * 256, kTop) << "feet on the cap";
            EXPECT_EQ(pl.vel.y, -562);
            EXPECT_EQ(pl.knockbackVel.y, 100 - 512);
        } else {
            EXPECT_EQ(pl.vel.y, c.vy);
            EXPECT_EQ(pl.knockbackVel.y, 100);
        }
        EXPECT_EQ(played(spring::kSfxSpring), c.caught);
        nextCase();
    }
}

// The jump key counts only at the moment of contact; the mini form is thrown
// three quarters as hard, rounded down, its knockback too.
TEST_F(ShroomSprings, TheThrowByJumpKeyAndForm) {
    // Three quarters of -562 is -421.5, which rounds down to -422, away from zero. The knockback
    // is scaled after the push is added: (100 - 512) * 3/4 = -309.
    struct Case {
        const char* what;
        bool jumpHeld, mini;
        int32_t vy, knockY;
    } cases[] = {
        {"plain", false, false, -562, -412},
        {"jump held", true, false, -1280, -412},
        {"mini form", false, true, -422, -309},
        {"mini form, jump held", true, true, -960, -309},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWith(param(281, 640), true);
        tp::setShrunk(0, c.mini);
        gameinput::controls[0].playKeysNow = c.jumpHeld ? kJump : 0;
        put(0, feetAt(px(kX - 7), px(3)), 256, 100);
        put(1, feetAt(px(kX + 100), 0), 0);
        step();
        EXPECT_EQ(tp::rec(0).vel.y, c.vy);
        EXPECT_EQ(tp::rec(0).knockbackVel.y, c.knockY);
        EXPECT_EQ(tp::rec(1).vel.y, 0) << "player 1 is elsewhere";
        // Keys and form live outside the case, so both are put back before the next one.
        gameinput::controls[0].playKeysNow = 0;
        tp::setShrunk(0, false);
        nextCase();
    }
}

TEST_F(ShroomSprings, TwoPlayersLandingTogetherAreBothThrownWithOneSound) {
    openWith(param(320, 900), true);
    put(0, feetAt(px(kX - 12), px(1)), 512);
    put(1, feetAt(px(kX + 2), px(5)), 0);
    step();
    EXPECT_EQ(tp::rec(0).vel.y, -640);
    EXPECT_EQ(tp::rec(1).vel.y, -640);
    EXPECT_EQ(tp::rec(1).body.y + 27 * 256, kTop);
    int springs = 0;
    // Counted, because played() could not tell one sound from two.
    for (int e : effects()) springs += e == spring::kSfxSpring;
    EXPECT_EQ(springs, 1);
}

// The red cap with its strengths; the squash plays once from its first
// frame at each throw (a catch during it starts it again), then the cap
// breathes again.
TEST_F(ShroomSprings, ItSquashesAtEachThrowThenRestsAgain) {
    openWith(param(422, 1472, true));
    // Returns a fresh copy at each call, so every check sees the state after the latest step.
    const auto now = [&] { return spring::springOf(spring); };
    EXPECT_EQ(now().graphic, gfx::gfxShroomSpringRed);
    EXPECT_EQ(now().bounce, -844);
    EXPECT_EQ(now().highBounce, -2944);
    EXPECT_EQ(now().anim, gfx::animShroomSpringIdle);
    const drune::types::Body away = feetAt(px(kX + 80), 0);
    put(0, feetAt(px(kX - 7), px(2)), 256);
    step();
    EXPECT_EQ(now().anim, gfx::animShroomSpringSquash);
    EXPECT_EQ(now().frame, 3);
    put(0, away, 0);
    for (int i = 0; i < 6; ++i) step();
    // Must still be squashing here, or the restart below would prove nothing.
    ASSERT_EQ(now().anim, gfx::animShroomSpringSquash);
    EXPECT_GT(now().frame, 3);
    // Sets a falling speed again: the first throw's -844 rises too fast to be caught.
    put(0, feetAt(px(kX - 7), px(2)), 256);
    step();
    EXPECT_EQ(now().frame, 3) << "a new throw starts the squash again";
    put(0, away, 0);
    int rest = 0;
    // The limit of 60 makes a squash that never ends fail the checks below instead of hanging.
    while (now().anim == gfx::animShroomSpringSquash && rest < 60) {
        step();
        ++rest;
    }
    EXPECT_EQ(now().anim, gfx::animShroomSpringIdle);
    EXPECT_GT(rest, 12);
    EXPECT_LT(rest, 30);
}

}  // namespace
}  // namespace ridetest
