// The two-player missions' small scripts in the booted game, both players in
// a mission level: the straggler's teleports by axis, the switch groups, the
// special block after a shrunk player's wait, the leaf race's end reviving a
// partner left behind (and its confetti), the other way's talks, the way
// back to the ship and the forced rolls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/multiplayer/mplayer.h"
#include "actors/trigger.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "missions.h"
#include "scripts/multiplayerscripts.h"
#include "story_test.h"
#include "systems/confetti.h"
#include "systems/leafriderecall.h"
#include "systems/leafriderecall_links.h"
#include "systems/world.h"
#include "tests/support/two_players.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
using test::StoryTest;

constexpr int kOutpostBasement = 58, kMpRumblyJungle = 59, kOutpostOutside = 34;

class TwoPlayerScripts : public StoryTest {
protected:
    // A new game's file, the mission begun and its level entered, until the
    // transition is over and both players stand.
    void enterMission(int level, uint64_t mission) {
        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        missions::beginMission(mission);
        goToLevel(level);
        int n = 0;
        while (n++ < 300 && (drune::scenes::status == drune::scenes::ssChange ||
                             drune::systems::transition::transitionSys || !mp::mplayerSys ||
                             !mp::mplayers[0].onFloor || !mp::mplayers[1].onFloor))
            frame();
        ASSERT_LT(n, 300) << "the mission's level did not settle";
        ASSERT_TRUE(systems::world::isMultiplayerMode());
        host.storefront.clear();
    }
    // Player i's body with its top-left at (x, y) pixels.
    static void put(int i, int32_t x, int32_t y) { mp::setPos(mp::mplayers[i], {x * 256, y * 256}); }
    static drune::types::Vec2i at(int i) { return {mp::mplayers[i].body.x >> 8, mp::mplayers[i].body.y >> 8}; }
};

// Who moves, by the distance on each axis: 300 px across or 200 px up or
// down, each procedure on its own axes.
TEST_F(TwoPlayerScripts, AStragglerIsBroughtOnlyWhenFarApartOnItsAxes) {
    enterMission(kOutpostBasement, 0);
    struct Case {
        const char* starter;
        int32_t dx, dy;
        bool moves;
        bool enteringMoves;  // ToOther: the entering player goes; ToMe: the other comes
    };
    const Case cases[] = {
        {"runTooFarTeleportToOther", 250, 150, false, true},  {"runTooFarTeleportToOther", 0, 201, true, true},
        {"runTooFarTeleportToOtherY", 0, 201, true, true},    {"runTooFarTeleportToOtherX", 0, 201, false, true},
        {"runTooFarTeleportToOtherX", 301, 0, true, true},    {"runTooFarTeleportToMe", 301, 0, true, false},
        {"runTooFarTeleportToMeY", 301, 0, false, false},     {"runTooFarTeleportToMeY", 0, -201, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.starter) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        actors::trigger::triggerPlayerId = 1;
        put(1, 400, 400);
        put(0, 400 + c.dx, 400 + c.dy);
        start(c.starter);
        if (!c.moves) {
            EXPECT_EQ(at(1), (drune::types::Vec2i{400, 400}));
            EXPECT_EQ(at(0), (drune::types::Vec2i{400 + c.dx, 400 + c.dy}));
        } else if (c.enteringMoves) {
            EXPECT_EQ(at(1), (drune::types::Vec2i{400 + c.dx, 400 + c.dy}));
        } else {
            EXPECT_EQ(at(0), (drune::types::Vec2i{400, 400}));
        }
    }
}

TEST_F(TwoPlayerScripts, SwitchGroupsAndTheSpecialBlock) {
    enterMission(kOutpostBasement, 0);
    uint32_t& next = systems::world::state.switchNext;
    next = 0;
    start("runSetSwitchGroup7On");
    start("runSetSwitchGroup17On");
    EXPECT_EQ(next, 1u << 7 | 1u << 17);
    start("runSetSwitchGroup7Off");
    EXPECT_EQ(next, 1u << 17);

    // With one player shrunk the block is marked pushed 25 frames later.
    namespace ms = scripts::multiplayerscripts;
    testsupport::two_players::setShrunk(1, true);
    start("runMoveBlockSpecialCase");
    EXPECT_FALSE(ms::checkSpecialBlockHasMoved());
    EXPECT_FALSE(next & 1u << 3);
    const int waited = framesUntil([] { return ms::checkSpecialBlockHasMoved(); }, 60);
    EXPECT_EQ(waited, 26) << "a wait of 25 frames: the script goes on in the 26th";
    EXPECT_TRUE(next & 1u << 3);
    testsupport::two_players::setShrunk(1, false);
}

// The leaf race's end: a partner near the camera stays, one far from it or
// down is revived at the point; a second end without a start does nothing;
// confetti falls unless some already does.
TEST_F(TwoPlayerScripts, TheLeafRaceEndRevivesAPartnerLeftBehind) {
    enterMission(kMpRumblyJungle, 3);
    namespace lr = systems::leafriderecall;
    struct Case {
        int32_t distance;  // of the partner's body from the camera centre, across
        bool down, revived;
    };
    for (const Case& c : {Case{100, false, false}, Case{200, false, true}, Case{40, true, true}}) {
        SCOPED_TRACE(c.distance);
        host.logs.clear();
        lr::links::MpRumblyJungleLeafRideStart();
        ASSERT_TRUE(lr::leafRideRecallSys);
        actors::trigger::triggerPlayerId = 0;
        const drune::types::Vec2i centre = drune::systems::camera::state.cameraCenter;
        put(1, centre.x + c.distance, centre.y);
        if (c.down) mp::mplayers[1].mode = systems::player::pmDead;
        start("runMpRumblyJungleLeafRideEnd");
        EXPECT_FALSE(lr::leafRideRecallSys);
        EXPECT_EQ(host.logged("REVIVING player 1"), c.revived);
        EXPECT_TRUE(systems::confetti::confettiSys) << "the celebration";
        settleScripts();
        EXPECT_FALSE(systems::confetti::confettiSys) << "closed once the last flake fell";
        mp::mplayers[1].mode = systems::player::pmNormal;
    }
    host.logs.clear();
    start("runMpRumblyJungleLeafRideEnd");
    EXPECT_FALSE(scriptRunning()) << "no race to end";
    EXPECT_FALSE(systems::confetti::confettiSys);

    systems::confetti::open(1);
    lr::links::MpRumblyJungleLeafRideStart();
    start("runMpRumblyJungleLeafRideEnd");
    EXPECT_FALSE(scriptRunning()) << "other confetti is falling: no celebration of its own";
}

TEST_F(TwoPlayerScripts, TheOtherWaysCharactersSayTwoLinesAndMarkIt) {
    enterMission(kOutpostBasement, 0);
    struct Case {
        const char* starter;
        Ids ids;
        uint8_t speaker;
        bool marks;
    };
    const Case cases[] = {
        {"runMpBrannoc", {226, 227}, 39, true},      {"runMpStalknstem", {228, 229}, 60, true},
        {"runMpSurban", {230, 231}, 51, true},       {"runMpJeeko", {232, 233}, 11, true},
        {"runMpMechanic", {234, 235}, 35, true},     {"runMpTuvek", {236, 237}, 65, true},
        {"runMpLandlord", {238, 239}, 100, true},    {"runMpTalkToTotummyPuzzle1", {242}, 47, false},
        {"runMpTalkToTotummyPuzzle2", {243}, 48, false}, {"runMpCrox", {224, 225}, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        missions::mpFoundAltPath = false;
        EXPECT_EQ(run(c.starter), c.ids);
        EXPECT_EQ(avatars(), std::vector<uint8_t>(c.ids.size(), c.speaker));
        EXPECT_EQ(missions::mpFoundAltPath, c.marks);
    }
    EXPECT_TRUE(systems::world::state.switchNext & 1u << 6) << "Crox's secret exit, trapdoor or not";
    missions::mpFoundAltPath = false;
    start("runOnAltPath");
    EXPECT_TRUE(missions::mpFoundAltPath);
}

TEST_F(TwoPlayerScripts, TheWayBackToTheShipRestartsTheLevelAndOutsideAMissionDoesNothing) {
    enterMission(kOutpostBasement, 0);
    mp::state.teleportToShipPlayerId = 1;
    start("runMpTeleportToShip");
    EXPECT_GT(inputLock(), 0);
    settleScripts();
    EXPECT_TRUE(mp::mplayers[1].flags & systems::player::pfHidden);
    EXPECT_GE(framesUntil([] { return drune::scenes::status == drune::scenes::ssChange; }, 120), 0);
    EXPECT_GE(framesUntil([] { return drune::scenes::status != drune::scenes::ssChange && mp::mplayerSys; }, 300), 0);
    EXPECT_EQ(systems::world::state.currentLevelId, kOutpostBasement);
    EXPECT_FALSE(mp::mplayers[1].flags & systems::player::pfHidden) << "the level started again";

    enterLevel(kOutpostOutside);
    start("runMpTeleportToShip");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(inputLock(), 0);
}

TEST_F(TwoPlayerScripts, ForcedRollsTurnBothPlayersUnlessRollingAlready) {
    enterMission(kOutpostBasement, 0);
    // Both face right: they roll left all the same.
    start("runforceMPlayersToRollLeft");
    for (int i = 0; i < 10; ++i) frame();
    for (const mp::MPlayer& p : mp::mplayers) {
        EXPECT_EQ(p.mode, systems::player::pmRolling);
        EXPECT_TRUE(p.hflip) << "facing left";
        EXPECT_LT(p.vel.x, 0) << "rolling left";
    }
    // A rolling player keeps its roll.
    start("runforceMPlayersToRollRight");
    for (const mp::MPlayer& p : mp::mplayers) EXPECT_TRUE(p.hflip);
}

}  // namespace
