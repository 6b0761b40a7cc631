// The boulder: a burst on flat ground, rolling down a slope and speeding
// up, a wall that stops it and the burst with small rocks after, silence
// far from the players, and what it does to a player in its way.
#include "actors/jungle/boulder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../prop_fixture.h"
#include "drune/systems/camera.h"

namespace proptest {
namespace {

namespace bd = actors::boulder;

class Boulders : public PropTest {
protected:
    Actor* drop(int64_t x, int64_t y) {
        return systems::actors::createImpl(&bd::BoulderImpl, {px(x), px(y)}, 0);
    }
    // A steep ramp falling to the right from a ledge (cells 4-7, rows 8-11)
    // down to the floor (row 12), and a wall at cell 24.
    void ramp() {
        map.fill(4, 8, 7, 11, 1);
        for (int k = 0; k < 4; ++k) {
            map.set(8 + k, 8 + k, 24);
            if (8 + k + 1 <= 11) map.fill(8 + k, 9 + k, 8 + k, 11, 1);
        }
        map.fill(24, 4, 24, 11, 1);
    }
};

TEST_F(Boulders, ABoulderOverFlatGroundBurstsOnItsFirstLanding) {
    open(40);
    Actor* b = drop(200, 100);
    ASSERT_NE(b, nullptr);
    effects();
    for (int i = 0; i < 80 && b->impl; ++i) bd::BoulderImpl.update(b);
    EXPECT_EQ(b->impl, nullptr);
    const auto fx = effects();
    EXPECT_EQ(std::count(fx.begin(), fx.end(), bd::sfxBurst), 1);
}

TEST_F(Boulders, ABoulderRollsDownASlopeFasterAndBurstsAfterAWall) {
    ramp();
    open(40);
    Actor* b = drop(136, 100);
    ASSERT_NE(b, nullptr);
    int rolledAt = -1;
    int32_t fastest = 0;
    bool wall = false;
    effects();
    for (int i = 0; i < 300 && b->impl; ++i) {
        bd::BoulderImpl.update(b);
        if (!b->impl) break;
        const bd::Rock r = bd::rockOf(b);
        if (rolledAt < 0 && r.state == bd::bsRolling) rolledAt = i;
        fastest = std::max(fastest, r.velX);
        wall = wall || r.wallHit;
    }
    EXPECT_GE(rolledAt, 0);
    EXPECT_GT(fastest, 100);  // downhill to the right, speeding up
    EXPECT_TRUE(wall);
    EXPECT_EQ(b->impl, nullptr);
    const auto fx = effects();
    EXPECT_EQ(std::count(fx.begin(), fx.end(), bd::sfxRollStart), 1);
    EXPECT_EQ(std::count(fx.begin(), fx.end(), bd::sfxBurst), 1);
}

TEST_F(Boulders, StandingInFrontOfARollingBoulderIsFatal) {
    ramp();
    open(300);
    frames(3);
    Actor* b = drop(136, 100);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 300 && b->impl && player::state.mode != player::pmDead; ++i) frame();
    EXPECT_EQ(player::state.mode, player::pmDead);
    EXPECT_EQ(player::state.deathKind, player::dkFlattened);
}

TEST_F(Boulders, NoBoulderWhenThePoolIsFull) {
    open(40);
    std::vector<Actor*> made;
    while (Actor* a = drop(200, 60)) made.push_back(a);
    EXPECT_EQ(drop(200, 60), nullptr);
    EXPECT_EQ(systems::actors::freeSlots(), 0);
}

}  // namespace
}  // namespace proptest
