// The burger items on the fake host: cheese melting as it lands, the tumble's
// speeds and turn, the pop timing, the filling rule, the screen edges and the
// sparks of a flashing bomb.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game_test.h"
#include "korri/utils.h"
#include "minigames/burgergame/burger_food.h"

namespace {

namespace food = minigames::burgergame::burger_food;

// The food module goes up after the base fixture and comes down before it, so the state in
// `food::vars` (the red palette, the spark pool) exists for the whole of each test. The items are
// plain values that each test makes for itself.
class BurgerFood : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        food::setupBurgerFoodModule();
    }
    void TearDown() override {
        food::destroyBurgerFoodModule();
        GameTest::TearDown();
    }
};

TEST_F(BurgerFood, CheeseMeltsOnlyWhenItJoinsAStack) {
    food::BurgerFood landed = food::initBurgerFood(0, 0, food::bfCheese, food::fsFalling, 0);
    EXPECT_EQ(landed.kind, food::bfCheese);
    // Positions and speeds count in 1/256 pixel, so 256 is one pixel a frame.
    EXPECT_EQ(landed.velocity, 256);
    food::stackFood(&landed, 0, food::fsStacked);
    EXPECT_EQ(landed.kind, food::bfMeltedCheese);

    food::BurgerFood dropped = food::initBurgerFood(0, 0, food::bfCheese, food::fsFalling, 0);
    // This cheese goes from falling straight to tumbling and never passes through stackFood, so it
    // has to keep its first kind.
    food::dropFood(&dropped, 100);
    EXPECT_EQ(dropped.kind, food::bfCheese);
    EXPECT_EQ(dropped.state, food::fsTumbling);

    // An item created already stacked skips stackFood as well, so initBurgerFood has to do the
    // melting itself, for the missed state too.
    EXPECT_EQ(food::initBurgerFood(0, 0, food::bfCheese, food::fsStacked, 0).kind, food::bfMeltedCheese);
    EXPECT_EQ(food::initBurgerFood(0, 0, food::bfCheese, food::fsStackedMissed, 0).kind, food::bfMeltedCheese);
}

TEST_F(BurgerFood, StackingKeepsTheDrawnPlaceAndTakesTheStacksX) {
    // The last argument is a starting offset of 2, which stacking has to add to rather than
    // replace. Moving x to 488 would shift the picture, so the lost distance goes into the offset.
    food::BurgerFood item = food::initBurgerFood(1000, 0, food::bfPatty, food::fsFalling, 2);
    food::stackFood(&item, 488, food::fsStacked);
    EXPECT_EQ(item.x, 488);
    EXPECT_EQ(item.xOffset, 2 + 2 + 1);  // (1000 - 488) >> 8, plus one
}

TEST_F(BurgerFood, TumbleRisesThenFallsAtItsSpeedTurningTenDegrees) {
    struct Case {
        bool heavy;
        int32_t reference;  // the x it tumbles away from
        // The top speed on the way down: 512 is two pixels a frame, and 1792, for a heavy item, is
        // seven.
        int32_t fallSpeed;
        // A full turn is 65536 units, so ten degrees is 65536 / 36 = 1820. The sign is positive
        // when the reference lies left of the item and negative when it lies right.
        int64_t angle;
    };
    for (const Case& c : {Case{false, -100, 512, 1820}, Case{true, -100, 1792, 1820}, Case{false, 100, 512, -1820}}) {
        SCOPED_TRACE(testing::Message() << "heavy " << c.heavy << " reference " << c.reference);
        food::BurgerFood item = food::initBurgerFood(0, 20 * 256, food::bfTomato, food::fsFalling, 0);
        food::dropFood(&item, c.reference);
        // Set after dropFood, so the starting speed is the same -512 in all cases and only the
        // limit on the fall differs.
        item.heavy = c.heavy;
        EXPECT_EQ(item.velocity, -512);
        food::update(&item, 0, 51);
        EXPECT_EQ(item.velocity, -512 + 51);
        EXPECT_LT(item.y, 20 * 256);  // rising first
        // Far more frames than needed: gaining 51 a frame from -461, the light item reaches 512
        // after 20 more updates and the heavy one 1792 after 45. The angle still reads ten degrees
        // at the end, so it does not add up over the frames.
        for (int i = 0; i < 200; ++i) food::update(&item, 0, 51);
        EXPECT_EQ(item.velocity, c.fallSpeed);
        EXPECT_EQ(item.angle, c.angle);
    }
}

TEST_F(BurgerFood, PopIsReadyOnlyTheFrameAfterTheDelayReachesZero) {
    food::BurgerFood item = food::initBurgerFood(0, 0, food::bfPatty, food::fsStacked, 0);
    food::schedulePop(&item, 3);
    EXPECT_EQ(item.state, food::fsPopScheduled);
    // A delay of 3 leaves two updates in which the item is neither ready nor finished; the third
    // brings it to zero.
    for (int i = 0; i < 2; ++i) {
        food::update(&item, 0, 51);
        EXPECT_FALSE(food::popReady(&item));
        EXPECT_FALSE(food::popFinished(&item));
    }
    food::update(&item, 0, 51);
    EXPECT_TRUE(food::popReady(&item));
    EXPECT_TRUE(food::popFinished(&item));
    // The delay rests at -1 instead of counting on, so ready holds for a single frame and the item
    // can't score twice, while finished stays true.
    for (int i = 0; i < 3; ++i) {
        food::update(&item, 0, 51);
        EXPECT_EQ(item.popDelay, -1);
        EXPECT_FALSE(food::popReady(&item));
        EXPECT_TRUE(food::popFinished(&item));
    }

    // A missed top bun pops without ever being ready to score.
    food::BurgerFood missed = food::initBurgerFood(0, 0, food::bfTopBun, food::fsStackedMissed, 0);
    food::schedulePop(&missed, 1);
    EXPECT_EQ(missed.state, food::fsPopNoReward);
    food::update(&missed, 0, 51);
    EXPECT_FALSE(food::popReady(&missed));
    EXPECT_TRUE(food::popFinished(&missed));
}

TEST_F(BurgerFood, FillingFollowsTheLastKind) {
    using Set = std::set<int>;
    struct Case {
        // The kind of the item before, which decides what may follow.
        uint8_t last;
        bool bombs;
        Set allowed;
    };
    const Case cases[] = {
        {food::bfTopBun, true, {food::bfBottomBun}},  // never a bomb after a top bun
        {food::bfBomb, true, {food::bfPatty}},
        {food::bfBottomBun, false, {food::bfPatty}},
        {food::bfMiddleBun, false, {food::bfPatty}},
        {food::bfEgg, false, {food::bfMiddleBun}},
        {food::bfEgg, true, {food::bfMiddleBun, food::bfBomb}},
        {food::bfCheese, false, {food::bfPatty, food::bfTomato, food::bfOnion, food::bfPickles, food::bfEgg}},
        {food::bfMeltedCheese, false, {food::bfPatty, food::bfTomato, food::bfOnion, food::bfPickles, food::bfEgg}},
        {food::bfPatty, false, {food::bfCheese, food::bfTomato, food::bfOnion, food::bfPickles, food::bfEgg}},
        {food::bfTomato, false, {food::bfTomato, food::bfOnion, food::bfPickles, food::bfMiddleBun}},
        {food::bfOnion, false, {food::bfTomato, food::bfOnion, food::bfPickles, food::bfMiddleBun}},
        {food::bfPickles, true, {food::bfTomato, food::bfOnion, food::bfPickles, food::bfMiddleBun, food::bfBomb}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << int(c.last) << (c.bombs ? " with bombs" : ""));
        std::map<int, int> seen;
        // With 2000 draws even the rare bomb is bound to turn up in practice, so the comparison
        // below catches a missing kind as well as a forbidden one.
        for (int i = 0; i < 2000; ++i) ++seen[food::getFillingByPattern(c.last, c.bombs)];
        Set kinds;
        for (const auto& [kind, n] : seen) kinds.insert(kind);
        EXPECT_EQ(kinds, c.allowed);
        // One in twenty of 2000 draws is about 100; the bounds of 50 and 200 leave room for
        // chance.
        if (c.allowed.count(food::bfBomb)) {
            // about one in twenty
            EXPECT_GT(seen[food::bfBomb], 2000 / 40);
            EXPECT_LT(seen[food::bfBomb], 2000 / 10);
        }
    }
}

TEST_F(BurgerFood, ScreenEdges) {
    struct Case {
        int32_t x, y;
        bool side, below;
    };
    const Case cases[] = {
        {-32 * 256, 0, false, false}, {-32 * 256 - 1, 0, true, false}, {320 * 256, 0, false, false},
        {320 * 256 + 1, 0, true, false}, {0, 46080, false, false},     {0, 46081, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const food::BurgerFood item = food::initBurgerFood(c.x, c.y, food::bfPatty, food::fsResting, 0);
        // The limits themselves still count as on screen. Sideways that is -32 to 320 pixels, and
        // downward 46080 / 256 = 180 pixels; one unit further is out.
        EXPECT_EQ(food::offScreenSide(&item), c.side);
        EXPECT_EQ(food::markedForDeath(&item), c.below);
    }
}

TEST_F(BurgerFood, AFlashingBombSparksUntilItStops) {
    food::BurgerFood bomb = food::initBurgerFood(100 * 256, 80 * 256, food::bfBomb, food::fsStacked, 0);
    food::BurgerFood patty = food::initBurgerFood(100 * 256, 80 * 256, food::bfPatty, food::fsStacked, 0);
    // A flashing patty gets the same call as the bomb below and must leave the pool empty, so the
    // sparks come from the kind and not from the flash.
    food::flash(&patty, food::vars.burgerFoodRedPalette, 5);
    for (int i = 0; i < 50; ++i) {
        food::update(&patty, 100 * 256, 51);
        food::updateBurgerFoodModule();
    }
    EXPECT_EQ(food::vars.sparkCount, 0);

    food::flash(&bomb, food::vars.burgerFoodRedPalette, 5);
    int most = 0;
    for (int i = 0; i < 50; ++i) {
        food::update(&bomb, 100 * 256, 51);
        food::updateBurgerFoodModule();
        // Sparks expire while the loop runs, so the peak is kept rather than the count at the end.
        most = std::max(most, food::vars.sparkCount);
        if (food::vars.sparkCount > 0) {
            // The bomb's x is in 1/256 pixel but a spark's sprite is in whole pixels, so the range
            // is 84 to 134.
            const food::BurgerSpark& s = food::vars.sparks[food::vars.sparkCount - 1];
            // placed 16 up and left of a point within 50 pixels of the bomb's corner
            EXPECT_GE(s.sprite.x, 100 - 16);
            EXPECT_LE(s.sprite.x, 150 - 16);
        }
    }
    EXPECT_FALSE(bomb.flashing);
    EXPECT_GE(most, 2);
    // With the flash over nothing adds sparks, and the module's own update has to use up those
    // that are left.
    for (int i = 0; i < 40; ++i) food::updateBurgerFoodModule();
    EXPECT_EQ(food::vars.sparkCount, 0);

    // Five more than fit: the count also serves as an index into the pool, so it has to stop at
    // the pool's size.
    for (int i = 0; i < food::kSparkPool + 5; ++i) food::addSpark(10, 10);
    EXPECT_EQ(food::vars.sparkCount, food::kSparkPool);
}

}  // namespace
