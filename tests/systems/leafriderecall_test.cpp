/*
 * Puts a rider on a leaf, takes the leaf away and checks what follows: the wipeout flag and input
 * lock, a wait, then a fade to the recall point's level. The single-player tests ride a real leaf
 * and step whole frames; the two-player test sets the players' modes directly. The waits are
 * counted to the frame, so a change to the system's timing shows up here.
 */
#include "systems/leafriderecall.h"

#include <gtest/gtest.h>

#include "actors/leaf.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switch_links.h"
#include "systems/leafriderecall_links.h"
#include "systems/levelpoints.h"
#include "systems/multiplayer.h"
#include "tests/systems/player/player_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace playertest {
namespace {

namespace recall = systems::leafriderecall;
namespace leaf = actors::leaf;
namespace mp = systems::multiplayer;
using drune::systems::transition::transitionSys;
using systems::actors::Actor;

constexpr uint32_t kPoint = 367;

class LeafRideRecall : public PlayerTest {
protected:
    // The player lands on a leaf resting at x 160 and rides it.
    Actor* board() {
        Actor* a = systems::actors::createImpl(&leaf::LeafImpl, {px(160), px(150)}, 0);
        // Starts the player above the leaf, with its feet at y 120 and the leaf at y 150, so that
        // it falls on. Boarding has 30 frames to happen, after which the expectation fails.
        player::state.body.x = px(160 - 7);
        player::state.body.y = px(120 - player::kBodyHeight);
        player::state.oldPos = {player::state.body.x, player::state.body.y};
        for (int i = 0; i < 30 && !player::isRidingOnLeaf(); ++i) frame();
        EXPECT_TRUE(player::isRidingOnLeaf());
        return a;
    }
    // The transition system exists only while a fade is under way in these tests, so its pointer
    // serves as the sign that the recall has begun.
    static bool fading() { return transitionSys != nullptr; }
};

TEST_F(LeafRideRecall, ARiderWhoNeverBoardsIsNeverRecalled) {
    open(100, 192);
    openLeafRideRecallSys(kPoint, 0);
    // 400 frames is well past the longest wait, 120 + 30, so a wipeout counted without a ride
    // would show.
    frames(400);
    EXPECT_FALSE(recall::LeafRideWipeout);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_FALSE(fading());
}

// Off the leaf: input locks at once; 30 frames on the floor later (or 30
// after a 120-frame wait when it never lands) the screen fades and the rider
// goes back to the recall point, its input given back.
TEST_F(LeafRideRecall, AWipeoutLocksInputFadesAndReturnsToTheRecallPoint) {
    struct Case {
        const char* name;
        bool pit;       // nothing to land on
        int fadeAfter;  // frames after the wipeout's
    };
    // For the pit, 149 is 120 + 30 less the wipeout's own frame, which the counting loop below
    // leaves out. The floor case has no fixed number, as its wait runs from the landing; its -1 is
    // not read.
    const Case cases[] = {{"lands on the floor", false, -1}, {"falls for ever", true, 149}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pit) map.fill(7, 0, 13, 15, 0);
        open(100, 192);
        openFaderSys();
        openLeafRideRecallSys(kPoint, 0);
        Actor* a = board();
        frames(5);
        EXPECT_FALSE(recall::LeafRideWipeout);
        systems::actors::destroyActor(a);  // the leaf is gone: off it
        // Allows a few frames for the player to drop out of the riding state and for the recall
        // system to see it.
        for (int i = 0; i < 3 && !recall::LeafRideWipeout; ++i) frame();
        ASSERT_TRUE(recall::LeafRideWipeout);
        EXPECT_EQ(systems::playerinput::inputLock, 1);
        // This local hides the fixture's frames() helper, so the rest of the loop body has to step
        // with frame().
        int frames = 0, landedAt = -1;
        while (!fading() && frames < 400) {
            frame();
            ++frames;
            // Keeps the first frame on the floor, since the 30 frames are counted from there.
            if (landedAt < 0 && player::state.onFloor) landedAt = frames;
        }
        ASSERT_TRUE(fading());
        EXPECT_EQ(frames, c.pit ? c.fadeAfter : landedAt + 30);
        // The next scene is set at some point during the fade, not when it starts, so step until
        // it is no longer NilScene.
        for (int i = 0; i < 200 && drune::scenes::nextScene == &drune::scenes::NilScene; ++i) frame();
        const int32_t level = systems::levels::levelPointLevels[kPoint];
        EXPECT_EQ(drune::scenes::nextScene, output::scenes::scenesByLevelId[level]);
        EXPECT_EQ(player::state.spawnMode, player::smScripted);
        EXPECT_EQ(player::state.spawnLevel, level);
        EXPECT_EQ(systems::playerinput::inputLock, 0);
        nextCase();
    }
}

TEST_F(LeafRideRecall, ARiderWhoDiesIsLeftToItsRespawn) {
    open(100, 192);
    openLeafRideRecallSys(kPoint, 0);
    Actor* a = board();
    systems::actors::destroyActor(a);
    for (int i = 0; i < 3 && !recall::LeafRideWipeout; ++i) frame();
    ASSERT_TRUE(recall::LeafRideWipeout);
    player::die(player::dkPlain, nullptr);
    // 170 frames is beyond the 150 after which a living rider would be recalled even without
    // landing, so the death is what holds the recall back.
    frames(170);
    EXPECT_FALSE(recall::leafRideRecallSys->recalling);
}

// Two players racing: the ride goes on while either is on a leaf; the recall
// then follows whoever was on one last.
TEST_F(LeafRideRecall, InTwoPlayerModeTheLastRiderSeenIsFollowed) {
    world::openWorldSys(&map.level, 0, true);
    openPlayerInputSys();
    openCameraSys();
    openActorSys();
    openLeafRideRecallSys(680, 681);
    // Sets the riding mode on the player's record without a leaf. Index 0 is player 1 and index 1
    // is player 2.
    auto ride = [](int i, bool on) { tp::rec(i).mode = on ? player::pmRidingLeaf : player::pmNormal; };
    ride(0, true);
    frame();
    ride(1, true);
    frame();
    // Both are riding now, and the one who boarded later is followed.
    EXPECT_EQ(recall::leafRideRecallSys->rider, 1u);
    ride(1, false);
    frames(3);
    EXPECT_FALSE(recall::LeafRideWipeout) << "player 1 still rides";
    // With player 2 off, the system goes back to player 1, who is still riding; this is what makes
    // player 1 the last rider seen when both are off.
    EXPECT_EQ(recall::leafRideRecallSys->rider, 0u);
    ride(0, false);
    frame();
    ASSERT_TRUE(recall::LeafRideWipeout);
    // Player 2 on the floor, player 1 dead: player 1 is followed.
    tp::rec(1).onFloor = true;
    tp::rec(0).mode = player::pmDead;
    // Player 2 has stood on the floor far longer than 30 frames by the end of this, so following
    // the wrong player would start a recall.
    frames(200);
    EXPECT_FALSE(recall::leafRideRecallSys->recalling);
    tp::rec(0).mode = player::pmNormal;
    tp::rec(0).onFloor = true;
    // The first of these frames finds player 1 on the floor and the recall comes 30 frames later:
    // 1 + 30 = 31.
    frames(31);
    EXPECT_TRUE(recall::leafRideRecallSys->recalling);
}

TEST_F(LeafRideRecall, TheRacesStartTriggersOpenItWithTheirTwoPoints) {
    namespace links = recall::links;
    open(100, 192);
    links::MpTotummyTempleLeafRideStart();
    ASSERT_NE(recall::leafRideRecallSys, nullptr);
    EXPECT_EQ(recall::leafRideRecallSys->point, links::kMpTotummyTemplePoints[0]);
    recall::RecallSys* first = recall::leafRideRecallSys;
    // A start trigger that fires while a recall system is open leaves that one in place, with its
    // own points; it has to be closed before another can open.
    links::MpRumblyJungleLeafRideStart();
    EXPECT_EQ(recall::leafRideRecallSys, first) << "one at a time";
    recall::close();
    EXPECT_EQ(recall::leafRideRecallSys, nullptr);
}

}  // namespace
}  // namespace playertest
