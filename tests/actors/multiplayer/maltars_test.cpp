// The altars of two-player levels: who takes which slot, walking through
// and back, both items given (every altar closed, the altar's song), the
// door that returns a single item, the checkpoint copies, a fourth altar,
// and the exit that hands an item back.
#include "actors/multiplayer/maltars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/altars/altarexit.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "game_test.h"
#include "pickup_level.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/actors/multiplayer/floor_players.h"
#include "tests/support/two_players.h"

namespace {

namespace mal = actors::multiplayer::maltars;
namespace mp = actors::multiplayer::mplayer;
namespace player = systems::player;
namespace world = systems::world;
using pickuptest::entity;
using pickuptest::px;
using pickuptest::TestLevel;

constexpr uint16_t kMAltar = 221, kExit = 14;
using floorplayers::kFloor;

// Slot 0 takes the gun for the shrink ray, slot 1 the shield; entered from the left.
constexpr uint32_t param(uint32_t item0, uint32_t item1, uint32_t power0 = 0, uint32_t power1 = 0,
                         bool fromRight = false) {
    return (fromRight ? 1u : 0u) | item0 << 2 | item1 << 5 | power0 << 8 | power1 << 12;
}
constexpr uint32_t kGunAndShield = param(mal::ikGun, mal::ikShield, 2, 0);

using floorplayers::gameFrame;

class MAltars : public floorplayers::FloorPlayersTest {
protected:
    void SetUp() override {
        FloorPlayersTest::SetUp();
        for (int i = 0; i < 2; ++i) standAt(i, 100 + 20 * i);
    }
    static int32_t centreOf(int i) { return (rec(i).body.x >> 8) + 7; }
    // Walks player i to x, two pixels a frame (the other stays where it is).
    static void walk(int i, int32_t x) {
        int32_t at = centreOf(i);
        const int step = x > at ? 2 : -2;
        while (at != x) {
            at = std::abs(x - at) < 2 ? x : at + step;
            standAt(i, at);
            frame();
        }
    }
    // Both walk together to the same x.
    static void walkBoth(int32_t x0, int32_t x1) {
        int32_t a = centreOf(0), b = centreOf(1);
        while (a != x0 || b != x1) {
            a = a == x0 ? a : (std::abs(x0 - a) < 2 ? x0 : a + (x0 > a ? 2 : -2));
            b = b == x1 ? b : (std::abs(x1 - b) < 2 ? x1 : b + (x1 > b ? 2 : -2));
            standAt(0, a);
            standAt(1, b);
            frame();
        }
    }
    // The 2 x 2 beam cells of an altar at x are all of that kind.
    static bool beamCells(int32_t x, uint8_t kind) {
        for (int64_t r = (kFloor - 32) >> 4; r < ((kFloor - 32) >> 4) + 2; ++r)
            for (int64_t c = (x - 12) >> 4; c < ((x - 12) >> 4) + 2; ++c)
                if (world::cellAt(c, r) != kind) return false;
        return true;
    }
    static int altarTilesFrame() { return drune::systems::animtiles::state.altarAnimTiles->frame; }
};

// Two altars (at 300 and 600) and an exit (at 800), the level open for two.
struct Mission : TestLevel {
    explicit Mission(uint32_t first = kGunAndShield, std::vector<systems::levels::SpawnInfo> more = {})
        : TestLevel(4, list(first, std::move(more))) {}
    static std::vector<systems::levels::SpawnInfo> list(uint32_t first, std::vector<systems::levels::SpawnInfo> more) {
        std::vector<systems::levels::SpawnInfo> l = {entity(300, kFloor, kMAltar, first),
                                                     entity(600, kFloor, kMAltar, param(mal::ikJet, mal::ikJet)),
                                                     entity(800, kFloor, kExit)};
        l.insert(l.end(), more.begin(), more.end());
        return l;
    }
    // The camera (which this fixture never moves) put at (cx, cy), and the spawner's pass there.
    static void look(int32_t cx, int32_t cy) {
        drune::systems::camera::cameraCenter = {cx, cy};
        drune::systems::camera::cameraOffset = {cx - 160, cy - 90};
        systems::spawners::fullUpdate();
        gameFrame();
    }
    void openAll() const {
        open(300, 300, true, true);
        for (int i = 0; i < 3; ++i) gameFrame();  // past the first frames, when every entry counts as from the entry side
    }
};

// ---------------------------------------------------------------- slots

// Both stand in the altar; player 1 walks through first: it takes slot 0
// (slot 1 while the altars alternate), player 0 then takes the other one.
TEST_F(MAltars, TheFirstThroughTakesTheFirstSlotOrTheSecondWhileAlternating) {
    for (bool alternate : {false, true}) {
        SCOPED_TRACE(alternate ? "alternating" : "not alternating");
        restartModules();
        testsupport::two_players::reset();
        standAt(0, 250);
        standAt(1, 260);
        Mission level;
        level.openAll();
        mal::state.shouldAlternate = alternate;
        walkBoth(296, 304);
        ASSERT_EQ(mal::maltars[0].playersInside, 3);
        walk(1, 340);
        const int64_t first = alternate ? 1 : 0;
        EXPECT_EQ(mal::givenSlots[1], first);
        EXPECT_EQ(mal::itemsTaken, 2);
        EXPECT_EQ(mp::mplayer_getState(rec(1)), first == 0 ? player::psNoGun : player::psNoShield);
        walk(0, 340);
        EXPECT_EQ(mal::givenSlots[0], 1 - first);
        EXPECT_EQ(mal::itemsTaken, 3);
        EXPECT_EQ(mp::mplayer_getState(rec(0)), first == 0 ? player::psNoShield : player::psNoGun);
        // The slot that takes the gun hands out its power-up: the shrink ray alone.
        mp::MPlayer& gunGiver = rec(first == 0 ? 1 : 0);
        EXPECT_EQ(gunGiver.chargeKindsOwned, 1u << mp::ckShrinkRay);
        EXPECT_TRUE(host.loggedContaining("Giving powerup pwShrink to player " + std::to_string(gunGiver.id)));
    }
}

// ---------------------------------------------------------------- passing and returning

TEST_F(MAltars, FromTheFarSideNothingTakenIsOnlyAPass) {
    standAt(0, 340);
    Mission level;
    level.openAll();
    walk(0, 260);
    EXPECT_EQ(mal::itemsTaken, 0);
    EXPECT_EQ(mal::givenSlots[0], -1);
    EXPECT_EQ(mp::mplayer_getState(rec(0)), player::psAll);
    EXPECT_EQ(mal::state.currentMAltar, -1);
}

// A player who gave its item walks back in from the far side: its item comes
// back; the other player, who still holds everything, is left as it is.
TEST_F(MAltars, ComingBackFromTheFarSideReturnsThatPlayersItem) {
    standAt(0, 250);
    standAt(1, 200);
    Mission level;
    level.openAll();
    walk(0, 340);
    ASSERT_EQ(mal::itemsTaken, 1);
    ASSERT_EQ(mp::mplayer_getState(rec(0)), player::psNoGun);
    ASSERT_EQ(altarTilesFrame(), 1);
    host.clearLog();
    walk(0, 260);
    EXPECT_EQ(mal::itemsTaken, 0);
    EXPECT_EQ(mp::mplayer_getState(rec(0)), player::psAll);
    EXPECT_EQ(mp::mplayer_getState(rec(1)), player::psAll);
    EXPECT_EQ(mal::givenSlots[0], -1);
    EXPECT_EQ(altarTilesFrame(), 0);
}

// ---------------------------------------------------------------- both given

TEST_F(MAltars, BothItemsGivenCloseEveryAltarAndGiveItsSong) {
    standAt(0, 250);
    standAt(1, 260);
    Mission level;
    level.openAll();
    for (int32_t x : {300, 600}) EXPECT_TRUE(beamCells(x, 0)) << x;
    EXPECT_EQ(mal::getMAltarMusicNumber(), -1);
    walk(0, 340);
    EXPECT_EQ(mal::getMAltarMusicNumber(), -1);  // one item is not enough
    walk(1, 340);
    ASSERT_TRUE(mal::bothItemsTaken());
    for (int32_t x : {300, 600}) EXPECT_TRUE(beamCells(x, 1)) << x;
    EXPECT_TRUE(mal::maltars[0].beamOn && mal::maltars[1].beamOn);
    EXPECT_EQ(mal::getMAltarMusicNumber(), 0);
    // Closing the level (a scene change) flips the alternation: the other
    // player goes first next time.
    drune::systems::closeLocalSystems();
    EXPECT_TRUE(mal::state.shouldAlternate);
    EXPECT_FALSE(mal::maltarsEnabled());
}

// A door taken with one item given returns it; with both given nothing.
TEST_F(MAltars, ADoorReturnsASingleItemButNotTwo) {
    const struct {
        const char* name;
        int through;  // players who walk through
        uint8_t after;
    } cases[] = {{"one given", 1, 0}, {"both given", 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        testsupport::two_players::reset();
        standAt(0, 250);
        standAt(1, 260);
        Mission level;
        level.openAll();
        for (int i = 0; i < c.through; ++i) walk(i, 340);
        mal::giveMpItemsBackIfOneTaken();
        EXPECT_EQ(mal::itemsTaken, c.after);
        EXPECT_EQ(mp::mplayer_getState(rec(0)), c.after ? player::psNoGun : player::psAll);
        EXPECT_EQ(beamCells(300, 1), c.after == 3);
        EXPECT_EQ(mal::givenSlots[0], c.after ? 0 : -1);
    }
}

// ---------------------------------------------------------------- checkpoints

// The first player into an altar saves a checkpoint there (unless the last
// one was saved at this altar); the altar state goes with it, and a level
// opened from that checkpoint loads it back.
TEST_F(MAltars, ACheckpointAtAnAltarKeepsTheAltarStateForTheRestart) {
    standAt(0, 250);
    standAt(1, 260);
    Mission level;
    level.openAll();
    walk(0, 300);
    EXPECT_EQ(mp::lastMCheckpointAltarIndex(), 0);
    EXPECT_EQ(mp::checkpointData.kind, 1);
    EXPECT_EQ(mp::checkpointData.points[0].x, 292);
    EXPECT_EQ(mp::checkpointData.points[1].x, 308);
    EXPECT_EQ(mp::checkpointData.points[0].y, kFloor - 16);  // standing on the altar's floor
    EXPECT_EQ(mp::checkpointData.facing, 1);                 // away from the left, where it is entered
    walk(0, 340);
    ASSERT_EQ(mal::itemsTaken, 1);

    // A pad's checkpoint now keeps the item given, the slot and the altar.
    mp::saveMCheckpointData(17, 23);
    EXPECT_EQ(mal::state.savedItemsTaken, 1);
    EXPECT_EQ(mal::state.savedGivenSlots[0], 0);
    EXPECT_EQ(mal::state.savedCurrentMAltar, 0);
    // The item comes back meanwhile; the restart from the checkpoint restores the state.
    mal::exitMAltar(rec(0));
    ASSERT_EQ(mal::itemsTaken, 0);
    host.clearLog();
    for (auto& p : mp::mplayers) p.spawnMode = player::smSavePoint;
    level.open(300, 300, true, true);
    EXPECT_TRUE(host.logged("Loading altar data."));
    EXPECT_EQ(mal::itemsTaken, 1);
    EXPECT_EQ(mal::state.currentMAltar, 0);
}

// ---------------------------------------------------------------- the exit

// While an item is taken the exit shows it; the player whose item is taken
// gets it back there, with a checkpoint beside the exit.
TEST_F(MAltars, TheExitGivesTheItemBackWithACheckpointBesideIt) {
    standAt(0, 250);
    standAt(1, 100);
    Mission level;
    level.openAll();
    walk(0, 340);
    ASSERT_EQ(mal::itemsTaken, 1);
    standAt(0, 780);  // both past the second altar without going through it
    standAt(1, 760);
    level.look(780, 300);
    walk(0, 800);
    EXPECT_EQ(mal::itemsTaken, 0);
    EXPECT_EQ(mp::mplayer_getState(rec(0)), player::psAll);
    EXPECT_EQ(mp::checkpointData.kind, 1);
    EXPECT_EQ(mp::lastMCheckpointAltarIndex(), -1);
    EXPECT_EQ(mp::checkpointData.points[0].x, 792);
    EXPECT_EQ(mp::checkpointData.points[1].x, 808);
    EXPECT_EQ(mp::checkpointData.points[0].y, kFloor - 16);
}

// ---------------------------------------------------------------- a fourth altar

TEST_F(MAltars, AFourthAltarIsLeftOutWithALogLine) {
    Mission level(kGunAndShield, {entity(1000, kFloor, kMAltar, kGunAndShield),
                                  entity(1200, kFloor, kMAltar, kGunAndShield)});
    level.open(700, 300, true, true);
    EXPECT_EQ(mal::state.count, 3);
    EXPECT_TRUE(host.loggedContaining("more than 3 two-player altars; the altar at (1200, 320) is left out"));
}

}  // namespace
