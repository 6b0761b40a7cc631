// The fish's behaviour on the fake host: the hook seen only in front, the
// stop at the approach distance and the following of a moved hook, one
// fish at a time on the hook, the predator's bubble after 120 frames by
// the empty hook, and the predator eating the small fish on the hook and
// waiting 30 frames to be struck.
#include <gtest/gtest.h>

#include "actors/prop.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "pond_fixture.h"

namespace fishingtest {
namespace {

namespace ff = fishing::fishing_fish;
namespace hook = fishing::fishing_hook;
namespace prop = actors::prop;

class Behaviour : public Pond {
protected:
    void SetUp() override {
        Pond::SetUp();
        hook::init(&h(), {px(182), px(130)});
        h().state = fishing::hkInWater;
        h().pos = {px(200), px(400)};
        hold({});
    }
    void TearDown() override {
        for (int64_t i = 0; i < g().fishCount; ++i) ff::destroy(&g().fish[i]);
        hook::destroy(&h());
        Pond::TearDown();
    }
    fishing::FishingHook& h() { return g().hook; }
    // A fish of the kind at (x, y) px, facing left or right, its wandering
    // target where it is and its wander timer long, so it only reacts.
    fishing::Fish& add(fishing::FishKind kind, int32_t x, int32_t y, bool facingLeft) {
        fishing::Fish& f = g().fish[g().fishCount++];
        ff::initFish(kind, &f);
        f.pos = f.target = {x, y};
        f.timer = 100000;
        f.sprite.attr1 = (f.sprite.attr1 & ~prop::kHFlip) | (facingLeft ? prop::kHFlip : 0);
        return f;
    }
    void step(int64_t i) { ff::update(&g().fish[i], i); }
    template <class Done>
    int frames(int64_t i, Done done, int limit) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            step(i);
        }
        return done() ? limit : -1;
    }
};

TEST_F(Behaviour, TheHookCountsOnlyInFrontAndInsideTheBox) {
    struct Case {
        bool facingLeft;
        int32_t dx, dy;  // hook - fish, 24.8
        bool seen;
    } cases[] = {
        {false, -256, 0, false},  // 1 px behind a fish facing right
        {true, 256, 0, false},    // 1 px behind a fish facing left
        {false, 256, 0, true},    {true, -256, 0, true},
        {false, 0, 0, true},      // level with its centre
        {false, 16383, 5119, true},
        {false, 16384, 0, false}, // 64 px across
        {false, 256, 5120, false},
        {true, -256, -5120, false},
    };
    for (const Case& c : cases) {
        g().fishCount = 0;
        fishing::Fish& f = add(0, px(200), px(400), c.facingLeft);
        h().pos = {f.pos.x + c.dx, f.pos.y + c.dy};
        EXPECT_EQ(ff::hookWithinRange(&f), c.seen) << c.facingLeft << " " << c.dx << " " << c.dy;
        ff::destroy(&f);
    }
}

TEST_F(Behaviour, AFishFacingAwayIgnoresTheHookJustBehindIt) {
    fishing::Fish& f = add(4, px(200), px(400), false);
    h().pos = {px(199), px(400)};
    for (int i = 0; i < 60; ++i) step(0);
    EXPECT_EQ(f.state, fishing::fsSwim);
    EXPECT_EQ(f.pos, (fishing::Vec2f{px(200), px(400)}));
}

TEST_F(Behaviour, ItStopsAtItsApproachDistanceThenFollowsAMovedHook) {
    for (fishing::FishKind kind : {fishing::FishKind{0}, fishing::FishKind{4}}) {
        const int32_t d = fishing::fishKindApproachDistance[kind];
        g().fishCount = 0;
        h().pos = {px(200), px(400)};
        fishing::Fish& f = add(kind, px(150), px(403), false);
        ASSERT_GE(frames(0, [&] { return f.state == fishing::fsApproach; }, 400), 0) << int(kind);
        EXPECT_EQ(f.pos, (fishing::Vec2f{px(200 - d), px(400)})) << int(kind);
        // The hook moves on; the nibbling place follows it.
        h().pos.x += px(6);
        for (int i = 0; i < 20; ++i) step(0);
        EXPECT_EQ(f.state, fishing::fsApproach);
        EXPECT_EQ(f.pos, (fishing::Vec2f{px(206 - d), px(404)})) << int(kind);
        ff::destroy(&f);
    }
}

TEST_F(Behaviour, ASecondBiterMakesTheFirstFlee) {
    fishing::Fish& first = add(0, px(190), px(404), false);
    fishing::Fish& second = add(1, px(185), px(404), false);
    ff::setState(&first, fishing::fsBite);
    ff::setState(&second, fishing::fsBite);
    // Both nibbles run their animation; the first to finish takes the hook.
    ASSERT_GE(frames(0, [&] { return h().hasFish == 1; }, 60), 0);
    EXPECT_EQ(h().fishIndex, 0);
    ASSERT_GE(frames(1, [&] { return h().fishIndex == 1; }, 60), 0);
    EXPECT_EQ(first.state, fishing::fsFlee);
    EXPECT_EQ(second.state, fishing::fsBite);
    EXPECT_EQ(h().vel, (fishing::Vec2f{0, 0}));
}

TEST_F(Behaviour, APredatorByTheEmptyHookShowsItsBubbleOnceAfter120Frames) {
    fishing::Fish& p = add(8, px(190), px(400), false);
    for (int i = 0; i < 119; ++i) step(0);
    EXPECT_EQ(p.bubble.state, fishing::tbHidden);
    step(0);
    EXPECT_EQ(p.bubbleCounter, 120);
    EXPECT_EQ(p.bubble.state, fishing::tbOpening);
    EXPECT_EQ(p.state, fishing::fsSwim);  // it never bites the bare hook
    bool closed = false, reopened = false;
    for (int i = 0; i < 800; ++i) {
        step(0);
        closed = closed || p.bubble.state == fishing::tbHidden;
        reopened = reopened || (closed && p.bubble.state != fishing::tbHidden);
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(reopened);
    EXPECT_EQ(p.state, fishing::fsSwim);
}

class Predator : public Behaviour {
protected:
    // A small fish hooked on the hook in the water, a predator of kind 8
    // facing it from the left.
    void SetUp() override {
        Behaviour::SetUp();
        fishing::Fish& prey = add(0, px(195), px(406), false);
        ff::setState(&prey, fishing::fsHooked);
        h().state = fishing::hkFishOn;
        h().hasFish = 1;
        h().fishIndex = 0;
        add(8, px(170), px(400), false);
    }
    fishing::Fish& prey() { return g().fish[0]; }
    fishing::Fish& predator() { return g().fish[1]; }
    // Until the predator holds the hook (its bite animation over).
    void untilItEats() {
        ASSERT_GE(frames(1, [&] { return h().fishIndex == 1; }, 300), 0);
    }
};

TEST_F(Predator, ItEatsTheSmallFishOnTheHookAndTakesItsPlace) {
    untilItEats();
    EXPECT_EQ(prey().state, fishing::fsEaten);
    EXPECT_EQ(prey().hasTiles, 0);  // no longer drawn
    EXPECT_EQ(predator().state, fishing::fsBite);
    EXPECT_EQ(h().hasFish, 1);
    // Struck in time, it is hooked.
    hook::rodTug(&h());
    EXPECT_EQ(predator().state, fishing::fsHooked);
    EXPECT_EQ(h().state, fishing::hkFishOn);
}

TEST_F(Predator, NotStruckWithin30FramesItSwimsOff) {
    untilItEats();
    int n = frames(1, [&] { return predator().state == fishing::fsFlee; }, 100);
    EXPECT_EQ(n, 29);  // the frame it took the hook counted as the first
    EXPECT_EQ(h().hasFish, 0);
}

TEST_F(Predator, AFishThatIsNoPreyMakesItFlee) {
    g().fish[0].kind = 4;
    step(1);
    EXPECT_EQ(predator().state, fishing::fsFlee);
}

}  // namespace
}  // namespace fishingtest
