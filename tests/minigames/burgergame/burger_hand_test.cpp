// One burger hand on the fake host: the catch window, the full plate, the
// wave's second-to-last item, perfect and spoiled burgers, the missed top
// bun, a caught bomb's topple and the next wave, and the wave lists.
#include <gtest/gtest.h>

#include <set>

#include "game_test.h"
#include "korri/utils.h"
#include "minigames/burgergame/burger_hand.h"
#include "minigames/general/minigame_indicator.h"
#include "minigames/general/score_label.h"

namespace {

namespace food = minigames::burgergame::burger_food;
namespace hand = minigames::burgergame::burger_hand;
namespace labels = minigames::general::score_label;
namespace ind = minigames::general::minigame_indicator;

// The hand reports score changes through a plain function, so the sum is kept here. It is in 1/256
// point and can go below zero.
int32_t gScore = 0;
void addScore(int32_t delta) { gScore += delta; }

constexpr int32_t px(int32_t p) { return p * 256; }

// A single hand without a scene around it. The tests put items on its stack themselves and call
// update, which moves and catches items, apart from updateWave, which spawns items and starts
// waves. That way each half can be checked alone.
class BurgerHand : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        labels::setupScoreLabelModule();
        food::setupBurgerFoodModule();
        gScore = 0;
        // The left hand of the scene, its bottom bun already under the paws.
        hand::init(&h, px(53), px(153), px(53), px(79), 0, false, px(-40), 0, addScore);
        h.level = 0;
        // The level is set directly instead of through startLevel, so no listed wave begins. A
        // fresh stack holds a bottom bun waiting at the side, which the next line moves under the
        // paws, and no items left means that nothing spawns by itself.
        hand::resetStack(&h);
        h.items[0].x = h.x;
        h.itemsLeft = 0;
    }
    void TearDown() override {
        hand::destroy(&h);
        food::destroyBurgerFoodModule();
        labels::destroyScoreLabelModule();
        GameTest::TearDown();
    }
    // An item falling at x = the hand's + offset, one pixel above the stack.
    food::BurgerFood& drop(uint8_t kind, int32_t offset) {
        // foodBottom is the distance from an item's y to its lower edge, so this leaves a gap of
        // one pixel, which an item falling at 256 closes in one update.
        const int32_t y = hand::getTopOfStack(&h) - px(food::foodBottom[kind]) - px(1);
        h.items[h.itemCount] = food::initBurgerFood(h.x + offset, y, kind, food::fsFalling, 0);
        return h.items[h.itemCount++];
    }
    // Lets the item land (one frame).
    food::BurgerFood& land(uint8_t kind, int32_t offset) {
        // The slot is noted before drop raises the count. The result refers to that slot in the
        // hand, so a test sees later changes to the item.
        const int at = h.itemCount;
        drop(kind, offset);
        hand::update(&h);
        return h.items[at];
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            hand::update(&h);
            hand::updateWave(&h);
        }
    }

    hand::BurgerHand h;
};

TEST_F(BurgerHand, CatchesWithinTenPixelsOfThePaws) {
    struct Case {
        int32_t offset;
        bool caught;
    };
    // Ten pixels is 2560 and the limit itself is already a miss, on either side.
    for (const Case& c : {Case{0, true}, Case{2559, true}, Case{-2559, true}, Case{2560, false}, Case{-2560, false}}) {
        SCOPED_TRACE(c.offset);
        SetUp();
        const food::BurgerFood& item = land(food::bfPatty, c.offset);
        EXPECT_EQ(item.state, c.caught ? food::fsStacked : food::fsTumbling);
        // A catch changes nothing yet, since points come with the pops, but a miss costs its 5
        // points (1280) at once and shows a label.
        EXPECT_EQ(gScore, c.caught ? 0 : -1280);
        EXPECT_EQ(h.hurt, !c.caught);
        EXPECT_EQ(h.perfect, c.caught);
        EXPECT_EQ(labels::state.count, c.caught ? 0 : 1);
        TearDown();
    }
    // The last pass has already torn everything down, so this gives the fixture's own TearDown
    // something to work on.
    SetUp();
}

TEST_F(BurgerHand, AFullPlateSkipsTheItemButCountsIt) {
    // From 19 the spawn fills the last place; from 20 there is no room. Either way the plate ends
    // at 20 and the wave moves on, or a full plate would keep the top bun from ever coming.
    for (int full : {19, 20}) {
        SCOPED_TRACE(full);
        while (h.itemCount < full) {
            h.items[h.itemCount] = food::initBurgerFood(h.x, px(100), food::bfPatty, food::fsStacked, 0);
            ++h.itemCount;
        }
        h.itemsLeft = 3;
        // A timer of 1 runs out in the next updateWave, which makes it spawn at once and start
        // again from the interval.
        h.spawnTimer = 1;
        h.interval = 40;
        hand::updateWave(&h);
        EXPECT_EQ(h.itemsLeft, 2);
        EXPECT_EQ(h.itemCount, 20);
        EXPECT_EQ(h.spawnTimer, 40);
        h.itemCount = 1;
    }
}

TEST_F(BurgerHand, TheSecondToLastItemIsNeverAMiddleBun) {
    // After an egg the next filling is always a middle bun...
    std::set<int> kinds;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // A different but fixed state in each round, so the choice varies while the test stays
        // repeatable. The multiplication wraps at 32 bits and spreads the small seeds out.
        korri::utils::prngState = seed * 2654435761u;
        h.itemCount = 2;
        h.items[1] = food::initBurgerFood(h.x, px(100), food::bfEgg, food::fsStacked, 0);
        // With two left this spawn is followed by the top bun alone, and a middle bun right under
        // it is ruled out.
        h.itemsLeft = 2;
        h.spawnTimer = 1;
        hand::updateWave(&h);
        ASSERT_EQ(h.itemCount, 3);
        kinds.insert(h.items[2].kind);
    }
    // ... except when only the top bun follows it.
    EXPECT_EQ(kinds, (std::set<int>{food::bfTomato, food::bfOnion, food::bfPickles}));

    // The egg is still the last item, but with three left the usual rule holds again.
    h.itemCount = 2;
    h.itemsLeft = 3;
    h.spawnTimer = 1;
    hand::updateWave(&h);
    EXPECT_EQ(h.items[2].kind, food::bfMiddleBun);

    // The last item of a wave is the top bun.
    h.itemCount = 2;
    h.itemsLeft = 1;
    h.spawnTimer = 1;
    hand::updateWave(&h);
    EXPECT_EQ(h.items[2].kind, food::bfTopBun);
    EXPECT_EQ(h.itemsLeft, 0);
}

TEST_F(BurgerHand, EveryItemCaughtMakesAPerfectBurgerOneMissSpoilsIt) {
    struct Case {
        int32_t pattyOffset;
        bool perfect;
        int32_t score;  // after the pops: 10 points an item, 5 off a miss, nothing for the bottom bun
    };
    // Two caught items give 5120. With the patty 20 pixels off, the top bun's 2560 less 1280 for
    // the miss leaves 1280.
    for (const Case& c : {Case{0, true, 2 * 2560}, Case{px(20), false, 2560 - 1280}}) {
        SCOPED_TRACE(c.perfect);
        SetUp();
        land(food::bfPatty, c.pattyOffset);
        frames(1);
        land(food::bfTopBun, 0);
        EXPECT_TRUE(h.served);
        EXPECT_EQ(h.perfectBurger, c.perfect);
        EXPECT_EQ(ind::showing(&h.indicator), c.perfect);
        if (c.perfect) {
            EXPECT_EQ(h.indicator.anim.anim, &ind::goodAnim);
        }
        // Only update runs here, so the pops can finish without updateWave starting another wave.
        for (int i = 0; i < 120; ++i) hand::update(&h);
        EXPECT_EQ(gScore, c.score);
        TearDown();
    }
    SetUp();
}

TEST_F(BurgerHand, AMissedTopBunEndsTheBurgerForNothing) {
    land(food::bfPatty, 0);
    // A miss at 30 pixels would send other food tumbling, but the top bun has to close the burger
    // in any case, or the wave would never end.
    const food::BurgerFood& top = land(food::bfTopBun, px(30));
    EXPECT_TRUE(h.served);
    EXPECT_FALSE(h.perfectBurger);
    EXPECT_EQ(top.state, food::fsPopNoReward);  // kept on the stack, popped without reward
    EXPECT_EQ(gScore, -1280);
    for (int i = 0; i < 120; ++i) hand::update(&h);
    EXPECT_EQ(gScore, -1280 + 2560);  // the patty only
}

TEST_F(BurgerHand, ServedBurgerSlidesOutAndTheNextWaveBegins) {
    hand::startLevel(&h, 0);
    h.items[0].x = h.x;
    // Without the opening delay and with no items left to spawn, the burger consists of just what
    // the test lands on it.
    h.startDelay = 0;
    EXPECT_EQ(h.waveIndex, 0);
    land(food::bfPatty, 0);
    h.itemsLeft = 0;
    land(food::bfTopBun, 0);
    ASSERT_TRUE(h.served);
    int n = 0;
    // The next wave needs both calls, so this goes through frames(), with a limit in case the wave
    // never changes.
    for (; n < 400 && h.waveIndex == 0; ++n) frames(1);
    EXPECT_EQ(h.waveIndex, 1);
    EXPECT_FALSE(h.served);
    EXPECT_EQ(h.itemCount, 1);
    EXPECT_EQ(h.items[0].kind, food::bfBottomBun);
    EXPECT_EQ(h.items[0].x, h.exitX);  // sliding in from the side
}

TEST_F(BurgerHand, ACaughtBombTopplesTheStackAndStartsTheNextWave) {
    hand::startLevel(&h, 2);
    h.items[0].x = h.x;
    h.startDelay = 0;
    land(food::bfPatty, 0);
    food::BurgerFood& bomb = drop(food::bfBomb, 0);
    food::BurgerFood& later = drop(food::bfTomato, 0);
    // Lifted far above the stack so that it is still falling when the bomb lands; it is item 3 in
    // the checks below.
    later.y = px(-32);
    (void)bomb;
    hand::update(&h);
    EXPECT_TRUE(h.bombCaught);
    EXPECT_TRUE(h.hurt);
    EXPECT_FALSE(h.perfect);
    EXPECT_EQ(h.toppleCountdown, 130);
    EXPECT_EQ(h.itemsLeft, 0);
    EXPECT_EQ(gScore, -1280);
    EXPECT_EQ(h.items[3].state, food::fsResting);  // frozen where it was
    // The bottom bun, the patty and the bomb flash, but not the tomato that never landed.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(h.items[i].flashing);

    // Only updateWave runs, so the items have not moved since they were thrown and still show
    // their starting speeds, 3 to 5 pixels a frame upward.
    for (int i = 0; i < 20; ++i) hand::updateWave(&h);
    EXPECT_EQ(h.toppleCountdown, 110);
    for (int i = 0; i < h.itemCount; ++i) {
        EXPECT_EQ(h.items[i].state, food::fsTumbling);
        EXPECT_TRUE(h.items[i].heavy);
        EXPECT_GE(h.items[i].velocity, -1280);
        EXPECT_LE(h.items[i].velocity, -768);
    }
    const int64_t wave = h.waveIndex;
    // 130 - 20 - 110 = 0: the next wave starts when the countdown ends, with a bottom bun alone on
    // the stack.
    for (int i = 0; i < 110; ++i) hand::updateWave(&h);
    EXPECT_EQ(h.toppleCountdown, 0);
    EXPECT_EQ(h.waveIndex, wave + 1);
    EXPECT_EQ(h.itemCount, 1);
}

TEST_F(BurgerHand, AMissedBombCostsNothing) {
    h.level = 2;
    // Missed by the same 20 pixels that cost 5 points with a patty; for a bomb the burger even
    // stays perfect.
    const food::BurgerFood& bomb = land(food::bfBomb, px(20));
    EXPECT_EQ(bomb.state, food::fsTumbling);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(h.hurt);
    EXPECT_TRUE(h.perfect);
}

TEST_F(BurgerHand, WaveListsRunOutButTheEndlessLevelMakesUpMore) {
    hand::startLevel(&h, 0);
    EXPECT_EQ(h.itemsLeft, 5);
    EXPECT_EQ(h.interval, 60);
    // Four steps lead from wave 0 to wave 4, the last on the list; the fifth finds nothing and
    // marks the hand as exhausted.
    for (int i = 0; i < 4; ++i) hand::startNextWave(&h);
    EXPECT_EQ(h.itemsLeft, 14);
    EXPECT_FALSE(h.exhausted);
    hand::startNextWave(&h);
    EXPECT_TRUE(h.exhausted);
    EXPECT_EQ(h.waveIndex, 4);  // back on the last wave

    hand::startLevel(&h, 2);
    hand::startNextWave(&h);
    EXPECT_EQ(h.startDelay, 300);  // the second listed opening wave
    for (int64_t index = 2; index < 40; ++index) {
        hand::startNextWave(&h);
        ASSERT_EQ(h.waveIndex, index);
        EXPECT_GE(h.itemsLeft, 5);
        EXPECT_LE(h.itemsLeft, 14);
        EXPECT_GE(h.startDelay, 0);
        EXPECT_LE(h.startDelay, 60);
        // Waves come faster by one frame each until the floor of 40: index 2 gives 58, and from
        // index 20 on it stays 40, give or take 5.
        const int64_t base = std::max<int64_t>(60 - index, 40);
        EXPECT_GE(h.interval, base - 5);
        EXPECT_LE(h.interval, base + 5);
        EXPECT_EQ(h.spawnTimer, h.interval);
    }
    EXPECT_FALSE(h.exhausted);
    // The endless level never runs out by itself, so it takes kill to exhaust the hand.
    hand::kill(&h);
    EXPECT_TRUE(h.exhausted);
}

}  // namespace
