#include "actors/leaf.h"

#include <gtest/gtest.h>

#include "actors/multiplayer/mplayer_frame.h"

#include "rides_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ridetest {
namespace {

namespace leaf = actors::leaf;
using leaf::LeafImpl;

constexpr int64_t kOnFloorY = kFloorY - 3;  // a leaf's entity point when it lies on the floor
constexpr int kSfxJump = 102, kSfxWreck = 101;

class Leaves : public RideTest {
protected:
    // A leaf ridden by nobody in particular (player 0's keys), on the floor.
    Actor* riddenLeaf(int64_t x, uint32_t param = 0) {
        Actor* a = make(&LeafImpl, x, kOnFloorY, param);
        leaf::setLeafRidden(a, 0);
        return a;
    }
};

TEST_F(Leaves, ARiddenLeafSpeedsUpAlongItsWayTo576) {
    for (uint32_t param : {0u, 1u}) {
        SCOPED_TRACE(param ? "to the left" : "to the right");
        open(60);
        Actor* a = riddenLeaf(250, param);
        const int32_t way = param ? -1 : 1;
        EXPECT_EQ(leaf::getLeafDir(a), way);
        for (int i = 1; i <= 80; ++i) {
            frame();
            if (i == 10) {
                EXPECT_EQ(leaf::leafVel(a).x, way * 80);
            }
        }
        EXPECT_EQ(leaf::leafVel(a).x, way * 576);
        nextCase();
    }
}

// A conveyor that pushes a ridden leaf backwards turns it round; the turn is
// its new ride time, which decides which of two leaves is ahead.
TEST_F(Leaves, AConveyorPushingItBackTurnsItWithANewRideTime) {
    map.fill(0, 12, 31, 12, 83);  // a fast conveyor to the left
    open(60);
    world::state.conveyorMode = 1;
    Actor* a = riddenLeaf(250);
    const uint64_t boarded = leaf::leafRideTime(a);
    int64_t clockAtTurn = -1;
    for (int i = 1; i <= 20 && clockAtTurn < 0; ++i) {
        const int64_t clock = world::state.globalTimer;  // as the leaf reads it this frame
        frame();
        if (leaf::getLeafDir(a) == -1) clockAtTurn = clock;
    }
    ASSERT_GE(clockAtTurn, 0);
    EXPECT_GT(static_cast<uint64_t>(clockAtTurn), boarded);
    EXPECT_EQ(leaf::leafRideTime(a), static_cast<uint64_t>(clockAtTurn));
}

// Jump lifts the leaf only within 4 frames of its last ground (within 12
// pixels below it).
TEST_F(Leaves, TheLeafJumpsOnlySoonAfterItHadGround) {
    for (int airFrames : {0, 4, 5, 8}) {
        SCOPED_TRACE(airFrames);
        open(60);
        Actor* a = riddenLeaf(250);
        frames(3);
        ASSERT_EQ(leaf::leafAirTime(a), 0);
        a->body.y -= px(60);
        frames(airFrames);
        effects();
        frame(kJump);
        const bool jumped = airFrames < 5;
        EXPECT_EQ(leaf::leafVel(a).y < 0, jumped);
        EXPECT_EQ(played(kSfxJump), jumped);
        nextCase();
    }
}

// The player landing on a resting leaf boards it; a wall throws the rider off
// and wrecks the leaf, which bounces back and blinks out 140 frames later (256
// without a rider).
TEST_F(Leaves, AWallWrecksTheLeafAndThrowsItsRiderOff) {
    map.fill(20, 0, 20, 11, 1);  // a wall at x 320
    add(87, 200, kOnFloorY - 30);
    open(60);
    Actor* a = actorOf(0);
    standPlayer(200, kFloorY - 40);
    for (int i = 0; i < 20 && p().mode != player::pmRidingLeaf; ++i) frame();
    ASSERT_EQ(p().mode, player::pmRidingLeaf);
    EXPECT_EQ(p().ride.get(), a);
    EXPECT_EQ(leaf::leafState(a), leaf::lsRidden);
    EXPECT_FALSE(a->flags & systems::actors::afRideable) << "no second boarding";

    int32_t before = 0;
    effects();
    for (int i = 0; i < 200 && leaf::leafState(a) == leaf::lsRidden; ++i) {
        before = leaf::leafVel(a).x;
        frame();
    }
    ASSERT_EQ(leaf::leafState(a), leaf::lsWrecked);
    EXPECT_GT(before, 0);
    EXPECT_EQ(leaf::leafVel(a).x, (before * -230) >> 8);
    EXPECT_TRUE(played(kSfxWreck));
    EXPECT_EQ(p().mode, player::pmNormal);
    EXPECT_EQ(p().ride.get(), nullptr);
    EXPECT_EQ(leaf::leafWreckTimer(a), 140);
    const systems::actors::ActorRef wreck(a);
    bool blinked = false;
    for (int i = 1; i < 140; ++i) {
        frame();
        blinked |= (a->flags & systems::actors::afNoDraw) != 0;
    }
    EXPECT_TRUE(blinked);
    ASSERT_NE(wreck.get(), nullptr);
    frame();
    EXPECT_EQ(wreck.get(), nullptr);
}

TEST_F(Leaves, ALeafWreckedWithoutARiderLastsTheWholeCountRound) {
    map.fill(20, 0, 20, 11, 1);
    open(60);
    Actor* a = make(&LeafImpl, 300, kOnFloorY);
    leaf::setLeafVel(a, {512, 0});
    for (int i = 0; i < 10 && leaf::leafState(a) != leaf::lsWrecked; ++i) frame();
    ASSERT_EQ(leaf::leafState(a), leaf::lsWrecked);
    const systems::actors::ActorRef wreck(a);
    frames(255);
    EXPECT_NE(wreck.get(), nullptr);
    frame();
    EXPECT_EQ(wreck.get(), nullptr);
}

// Two-player races: the first leaf boarded stays put until the other player
// boards one; then the one further along its way (or, going opposite ways,
// the one boarded or turned later) is ahead.
// Two players and one leaf, each by its own frames: the first to land on
// it rides it; the second one landing on it drops through to the floor.
TEST_F(Leaves, OnlyOnePlayerRidesALeafTheOtherDropsThrough) {
    namespace mpl = actors::multiplayer::mplayer;
    open(60, true);
    Actor* a = make(&LeafImpl, 100, kOnFloorY);
    const int64_t rideTop = leaf::getRideTop(a);
    auto dropOn = [a, rideTop](int i, int64_t above) {
        tp::rec(i).body = {a->body.x + 3 * 256, px(rideTop - 27 - above), 14, 27};
        tp::rec(i).oldPos = {tp::rec(i).body.x, tp::rec(i).body.y};
        tp::rec(i).vel = {};
    };
    dropOn(0, 4);
    for (int f = 0; f < 20 && tp::rec(0).mode != player::pmRidingLeaf; ++f) mpl::frame::update(tp::rec(0));
    ASSERT_EQ(tp::rec(0).mode, player::pmRidingLeaf);
    ASSERT_EQ(tp::rec(0).ride.get(), a);
    dropOn(1, 20);
    bool rode = false;
    for (int f = 0; f < 40; ++f) {
        mpl::frame::update(tp::rec(1));
        rode |= tp::rec(1).ride.get() == a || tp::rec(1).mode == player::pmRidingLeaf;
    }
    EXPECT_FALSE(rode);
    EXPECT_EQ((tp::rec(1).body.y >> 8) + 27, kFloorY) << "on the floor under the leaf";
}

TEST_F(Leaves, InARaceTheFirstLeafWaitsForTheOtherAndTheLeaderIsAhead) {
    namespace mp = systems::multiplayer;
    open(60, true);
    Actor* first = make(&LeafImpl, 100, kOnFloorY);
    Actor* second = make(&LeafImpl, 200, kOnFloorY);
    // The two players' records stand on their leaves.
    auto board = [](int i, Actor* a) {
        tp::rec(i).body = {a->body.x + 3 * 256, px(leaf::getRideTop(a) - 27), 14, 27};
        tp::rec(i).ride = systems::actors::ActorRef(a);
        leaf::setLeafRidden(a, i);
    };
    board(0, first);
    EXPECT_TRUE(leaf::leafWaitsForPartner(first));
    EXPECT_TRUE(leaf::leafIsAhead(first)) << "alone";
    const int64_t x0 = first->body.x;
    frames(10, kJump);
    EXPECT_EQ(first->body.x, x0);
    EXPECT_EQ(leaf::leafVel(first).x, 0);

    board(1, second);
    EXPECT_FALSE(leaf::leafWaitsForPartner(second));
    frames(10);
    EXPECT_FALSE(leaf::leafWaitsForPartner(first));
    EXPECT_GT(first->body.x, x0);
    EXPECT_TRUE(leaf::leafIsAhead(second));
    EXPECT_FALSE(leaf::leafIsAhead(first));

    // Level with each other: both count as ahead.
    first->body.x = second->body.x;
    EXPECT_TRUE(leaf::leafIsAhead(first));
    EXPECT_TRUE(leaf::leafIsAhead(second));
    // Going opposite ways, the later turn leads.
    leaf::setLeafVel(first, {-64, 0});
    frame();
    ASSERT_EQ(leaf::getLeafDir(first), -1);
    EXPECT_TRUE(leaf::leafIsAhead(first));
    EXPECT_FALSE(leaf::leafIsAhead(second));
}

}  // namespace
}  // namespace ridetest
