// The hook and the junk on the fake host: the cast arc into the water, the
// slow sink, the basin's walls, the balance against a strong fish and the
// tap, the bait's absence with a fish on, the tug on a fish that is not yet
// biting; junk sinking to its float depth, laid out in its bands, snagging
// the hook, shaken loose tug by tug, then ignoring the hook for a while, and
// a snag scaring off a nibbling fish.
#include <gtest/gtest.h>

#include <algorithm>

#include "drune/objs.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "minigames/fishinggame/fishing_music.h"
#include "minigames/fishinggame/fishing_obstacles.h"
#include "pond_fixture.h"
#include "scenes/fishing_game.h"

namespace fishingtest {
namespace {

namespace hook = fishing::fishing_hook;
namespace junk = fishing::fishing_obstacles;
namespace fx = fishing::fishing_fx;
namespace tips = fishing::fishing_tooltips;
using gameinput::gkDown;
using gameinput::gkLeft;
using gameinput::gkRight;
using gameinput::gkUp;

// Fixture for the hook and, through the alias Junk, for the obstacles. The hook is set up after
// Pond and destroyed before it, so it never outlives the pond's own set-up.
class Hook : public Pond {
protected:
    void SetUp() override {
        Pond::SetUp();
        hook::init(&h(), {px(182), px(130)});
        hold({});
    }
    void TearDown() override {
        hook::destroy(&h());
        Pond::TearDown();
    }
    fishing::FishingHook& h() { return g().hook; }
    // The hook in the water at (x, y) px, at rest.
    void inWater(int32_t x, int32_t y) {
        // Entering a state can itself place or move the hook (hkCast puts it at the start of the
        // throw, hkReelOut gives it a speed), so pos and vel are written afterwards.
        hook::setState(&h(), fishing::hkInWater);
        h().pos = {px(x), px(y)};
        h().vel = {};
    }
    // A fish of the kind in state `state`, named by the hook.
    fishing::Fish& fishOnHook(fishing::FishKind kind, uint8_t state) {
        // The fish takes the slot at fishCount, and fishCount++ hands the old count to fishIndex:
        // with two fish present the new one is number 2 and the count becomes 3. The state is
        // written after initFish so that the caller's choice stands.
        fishing::Fish& f = g().fish[g().fishCount];
        fishing::fishing_fish::initFish(kind, &f);
        f.state = state;
        h().fishIndex = g().fishCount++;
        h().hasFish = 1;
        return f;
    }
};

TEST_F(Hook, CastRisesDriftingRightThenFliesLeftIntoTheWater) {
    hook::setState(&h(), fishing::hkCast);
    EXPECT_EQ(h().pos, (fishing::Vec2f{px(219 - 33), px(151 - 17)}));
    fishing::Vec2f before = h().pos;
    for (int frame = 1; frame <= 15; ++frame) {
        hook::update(&h());
        EXPECT_GT(h().pos.x, before.x) << frame;
        EXPECT_LT(h().pos.y, before.y) << frame;
        before = h().pos;
    }
    // The throw: 10 px a frame to the left, less by 238/256 every frame.
    int32_t speed = -2560;
    for (int frame = 16; frame <= 20; ++frame) {
        // Speeds are in 1/256 px, and the slowdown comes before the move: the first step is -2560
        // * 238 >> 8 = -2380, the second -2213. The shift rounds toward minus infinity, where a
        // division would give -2212, so the exact comparison depends on it.
        speed = speed * 238 >> 8;
        hook::update(&h());
        EXPECT_EQ(h().pos.x - before.x, speed) << frame;
        before = h().pos;
    }
    while (h().state == fishing::hkCast) {
        // After the loop this holds the last position still in the cast state, so the checks below
        // prove that the state changed in the very frame that crossed the water line.
        before = h().pos;
        hook::update(&h());
    }
    EXPECT_LE(before.y, fishing::kWaterLine);
    EXPECT_GT(h().pos.y, fishing::kWaterLine);
    EXPECT_EQ(h().state, fishing::hkInWater);
    EXPECT_EQ(fx::splashes->count, 1);
    EXPECT_EQ(tips::self->smallArrowsOn, 1);
}

TEST_F(Hook, WithNoKeyItSinksHalfAPixelAFrame) {
    inWater(200, 300);
    // The sideways push must die away within the 40 frames; the step measured after them is then
    // pure sinking.
    h().vel = {px(1), 0};
    for (int i = 0; i < 40; ++i) hook::update(&h());
    const fishing::Vec2f at = h().pos;
    hook::update(&h());
    EXPECT_EQ(h().pos.y - at.y, 128);
    EXPECT_EQ(h().pos.x, at.x);
}

TEST_F(Hook, NeverLeavesTheBasin) {
    struct Case {
        gameinput::GameKey key;
        int32_t x, y;  // where it ends, px (-1: unchecked)
    } cases[] = {{gkLeft, 64, -1}, {gkRight, 376, -1}, {gkUp, -1, 0}, {gkDown, -1, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        inWater(220, 500);
        hold({c.key});
        // Checking after every frame also catches a hook that passes a wall and is put back later.
        // The farthest side is 500 px away, and the hook must end exactly on it.
        for (int i = 0; i < 3000; ++i) {
            hook::update(&h());
            ASSERT_GE(h().pos.x, px(64));
            ASSERT_LE(h().pos.x, px(376));
            ASSERT_GE(h().pos.y, 0);
            ASSERT_LE(h().pos.y, px(1000));
        }
        if (c.x >= 0) {
            EXPECT_EQ(h().pos.x, px(c.x));
        }
        if (c.y >= 0) {
            EXPECT_EQ(h().pos.y, px(c.y));
        }
    }
}

TEST_F(Hook, UpOnlyBalancesTheStrongestFishAndEachTapLifts128) {
    inWater(220, 600);
    fishOnHook(11, fishing::fsHooked);
    hook::setState(&h(), fishing::hkFishOn);
    hold({gkUp});
    const int32_t y = h().pos.y;
    for (int i = 0; i < 60; ++i) {
        // No fish is updated here, so the pull is added by hand. Holding up must cancel it before
        // the hook moves, or the position would creep.
        h().vel.y += fishing::fishKindStrength[11];  // the fish's pull
        hook::update(&h());
    }
    EXPECT_EQ(h().pos.y, y);
    EXPECT_EQ(h().vel.y, 0);
    hook::rodTug(&h());
    // With a fish on, a tug gives half the -256 that a free hook gets, and tugs add up because no
    // update runs between them.
    EXPECT_EQ(h().vel.y, -128);
    hook::rodTug(&h());
    EXPECT_EQ(h().vel.y, -256);
}

TEST_F(Hook, TheBaitIsGoneWhileAFishIsOn) {
    struct Case {
        uint8_t state;
        int sprites;
    } cases[] = {{fishing::hkInWater, 2}, {fishing::hkFishOn, 1}, {fishing::hkFinale, 1}, {fishing::hkRest, 2}};
    for (const Case& c : cases) {
        h().state = c.state;
        h().pos = {px(200), px(100)};
        // objNum counts the free sprite entries downwards, so the difference after draw is the
        // number of entries used.
        drune::objs::objNum = drune::objs::kObjCount;
        hook::draw(&h());
        EXPECT_EQ(drune::objs::kObjCount - drune::objs::objNum, c.sprites) << int(c.state);
    }
}

TEST_F(Hook, ATugStrikesOnlyABitingFish) {
    inWater(220, 400);
    fishing::Fish& approaching = fishOnHook(2, fishing::fsApproach);
    h().hasFish = 0;
    hook::rodTug(&h());
    EXPECT_EQ(h().state, fishing::hkInWater);
    EXPECT_EQ(approaching.state, fishing::fsApproach);
    EXPECT_EQ(h().vel.y, -256);

    // From rest, a tug that merely lifted the hook would leave -256, so the zero below tells a
    // strike from a lift.
    h().vel = {};
    approaching.state = fishing::fsBite;
    h().hasFish = 1;
    hook::rodTug(&h());
    EXPECT_EQ(approaching.state, fishing::fsHooked);
    EXPECT_EQ(h().state, fishing::hkFishOn);
    EXPECT_EQ(h().vel.y, 0);  // the strike stops the hook
}

TEST_F(Hook, ReelOutComesBackToTheRodTip) {
    inWater(300, 600);
    hook::setState(&h(), fishing::hkReelOut);
    EXPECT_EQ(h().vel.y, -1792);
    int frames = 0;
    while (h().state != fishing::hkRest && frames < 600) {
        hook::update(&h());
        ++frames;
    }
    EXPECT_EQ(h().state, fishing::hkRest);
    EXPECT_EQ(h().pos, h().rest);
    EXPECT_EQ(tips::self->smallArrowsOn, 0);  // no steering arrows round the hook at rest
}

using Junk = Hook;

TEST_F(Junk, MadeAboveItsDepthItSinksTo270) {
    fishing::FishingObstacle o;
    junk::initObstacle({px(200), px(200)}, &o);
    // The hook is kept far off so that the piece drifts instead of snagging. From 200 to 270 px is
    // 17920 units, or 560 frames at 32 a frame, so 800 suffice, and the piece may pass 270 by less
    // than one step.
    h().pos = {px(80), px(900)};
    int32_t last = o.base.y;
    for (int i = 0; i < 800; ++i) {
        junk::update(&o, 0);
        ASSERT_GE(o.base.y, last);
        EXPECT_LE(o.base.y - last, 32);
        last = o.base.y;
    }
    EXPECT_GE(o.base.y, px(270));
    EXPECT_LT(o.base.y, px(270) + 32);
}

TEST_F(Junk, SevenPiecesStartInTheirBands) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // The odd multiplier spreads the small seeds over all 32 bits and, wrapping, never turns a
        // nonzero seed into zero.
        korri::utils::prngState = seed * 2654435761u;
        scenes::fishing_game::resetObstacles();
        ASSERT_EQ(g().obstacleCount, 7);
        for (int k = 1; k <= 7; ++k) {
            const fishing::FishingObstacle& o = g().obstacles[k - 1];
            // Each band is 90 px deep and meets the next at its edge: the first piece lies in 350
            // to 440, the second in 440 to 530, the seventh in 890 to 980.
            EXPECT_GE(o.pos.y, px(90 * k + 260));
            EXPECT_LE(o.pos.y, px(90 * k + 350));
            EXPECT_GE(o.pos.y, px(350));
            EXPECT_LE(o.pos.y, px(980));
            EXPECT_GE(o.pos.x, px(100));
            EXPECT_LE(o.pos.x, px(320));
            EXPECT_LE(o.kind, 2);
        }
    }
}

TEST_F(Junk, ASnagTakesItsTugsLoweringThePieceThenIgnoresTheHook) {
    g().obstacleCount = 1;
    fishing::FishingObstacle& o = g().obstacles[0];
    junk::initObstacle({px(200), px(500)}, &o);
    inWater(200, 500);
    junk::update(&o, 0);
    ASSERT_EQ(o.state, fishing::obSnagged);
    EXPECT_EQ(h().state, fishing::hkSnagged);
    EXPECT_EQ(h().obstacleIndex, 0);
    EXPECT_EQ(h().hasObstacle, 1);
    const int64_t tugs = o.timer;
    EXPECT_GE(tugs, 3);
    EXPECT_LE(tugs, 7);
    // While snagged, timer is the number of tugs still needed and also the pixels by which the
    // piece sits above the hook. With 5 tugs, the loop makes four, taking the gap from 5 to 1, and
    // the fifth, after it, frees the hook.
    for (int64_t t = tugs; t > 1; --t) {
        junk::update(&o, 0);
        EXPECT_EQ(o.pos.y, h().pos.y - px(static_cast<int32_t>(t)));
        hook::rodTug(&h());
        EXPECT_EQ(h().state, fishing::hkSnagged);
        junk::update(&o, 0);
        EXPECT_EQ(o.pos.y, h().pos.y - px(static_cast<int32_t>(t - 1)));  // a pixel lower
    }
    hook::rodTug(&h());
    EXPECT_EQ(h().state, fishing::hkInWater);
    EXPECT_EQ(o.state, fishing::obDrift);
    // Held over the piece for 100 frames: no snag; the 101st snags again.
    for (int i = 0; i < 100; ++i) {
        // The hook is put back on the piece before each update, so distance cannot be the reason
        // that no snag happens.
        h().pos = o.pos;
        junk::update(&o, 0);
        h().pos = o.pos;
        ASSERT_EQ(o.state, fishing::obDrift) << i;
    }
    h().pos = o.pos;
    junk::update(&o, 0);
    h().pos = o.pos;
    junk::update(&o, 0);
    EXPECT_EQ(o.state, fishing::obSnagged);
}

TEST_F(Junk, ASnagScaresOffANibblingFish) {
    inWater(200, 500);
    fishing::Fish& f = fishOnHook(1, fishing::fsBite);
    g().obstacleCount = 1;
    junk::initObstacle({px(200), px(500)}, &g().obstacles[0]);
    // Neither the hook nor the fish is updated, so the piece's own update must drive off the fish,
    // clear hasFish and change the hook's state.
    junk::update(&g().obstacles[0], 0);
    EXPECT_EQ(f.state, fishing::fsFlee);
    EXPECT_EQ(h().hasFish, 0);
    EXPECT_EQ(h().state, fishing::hkSnagged);
}

TEST_F(Junk, ReelingOutSnaggedJunkMakesABigSplash) {
    inWater(200, 235);
    hook::setState(&h(), fishing::hkSnagged);
    hook::setState(&h(), fishing::hkReelOut);
    // The test never writes hasObstacle: it is set by the state changes and must still hold once
    // the reeling out has begun. The splash also comes from setState, as no update runs.
    EXPECT_EQ(h().hasObstacle, 1);
    ASSERT_EQ(fx::splashes->count, 1);
    EXPECT_EQ(fx::splashes->splashes[0].graphic, 280);
}

}  // namespace
}  // namespace fishingtest
