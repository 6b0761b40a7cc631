// The bears in the core boss's fight, run from the level's scripts: the
// start's checkpoint, each set piece with its bears, a second one refused,
// the grenade rain, the warp's camera and the end keeping the switches for
// the next entry.
#include <gtest/gtest.h>

#include "actors/grenade.h"
#include "actors/ostrovanboss/bear.h"
#include "biggie_fixture.h"
#include "drune/systems/camera.h"
#include "scriptstarters.h"
#include "systems/biggiebossbearcoordinator.h"
#include "systems/cutscene.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"

namespace biggietest {
namespace {

namespace bc = systems::biggiebossbearcoordinator;
namespace ob = actors::ostrovanboss;

class BearsTest : public BiggieTest {
protected:
    void SetUp() override {
        BiggieTest::SetUp();
        openArena(64);
        openShipDustFxSys();
        player::state.invincibilityLock = 1;
        starters::runBiggieBossBearsStart();
    }
    static bc::Coordinator* coord() { return bc::state.biggieOstrovanBossCoordinatorSys; }
    // Runs a script to its end.
    static void finish() {
        for (int i = 0; i < 30 && systems::cutscene::scriptInProgress(); ++i) frame();
        ASSERT_FALSE(systems::cutscene::scriptInProgress());
    }
};

TEST_F(BearsTest, TheStartTakesTheCheckpointAndTheRespawnAndOpensTheCoordinator) {
    ASSERT_NE(coord(), nullptr);
    EXPECT_EQ(coord()->phase, bc::phWaiting);
    EXPECT_TRUE(bg::state.globalBiggieFlags & bg::bfBears);
    EXPECT_TRUE(bg::state.backupValid);
    EXPECT_TRUE(bg::state.bakGlobalBiggieFlags & bg::bfBears);
    EXPECT_EQ(p().spawnLevel, 7);  // point 78 of the core's level
    EXPECT_EQ(p().scriptedSpawnPos.x >> 8, 352 - player::kBodyWidth / 2);
    starters::runBiggieBossBearsStart();  // a second start opens nothing more
    EXPECT_EQ(liveOf(&ob::BossBearImpl), 0);
}

struct SetPiece {
    const char* name;
    void (*run)();
    uint8_t phase;
    int bears;
};

TEST_F(BearsTest, EachSetPieceTeleportsItsBearsInAndASecondOneIsRefused) {
    const SetPiece cases[] = {
        {"obsidian", starters::runBiggieBossBearsObsidianInterfere, bc::phObsidian, 1},
        {"mini", starters::runBiggieBossBearsMiniInterfere, bc::phMini, 1},
        {"warp", starters::runBiggieBossBearsWarpInterfere, bc::phWarp, 2},
    };
    for (const SetPiece& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        audio->take();
        c.run();
        EXPECT_EQ(coord()->phase, bc::phWaiting);  // still teleporting
        finish();
        EXPECT_EQ(coord()->phase, c.phase);
        EXPECT_EQ(liveOf(&ob::BossBearImpl), c.bears);
        EXPECT_TRUE(played(157));
        (c.phase == bc::phMini ? starters::runBiggieBossBearsObsidianInterfere : starters::runBiggieBossBearsMiniInterfere)();
        finish();
        EXPECT_EQ(coord()->phase, c.phase);
        EXPECT_EQ(liveOf(&ob::BossBearImpl), c.bears);
    }
}

TEST_F(BearsTest, TheSetPiecesBearsStandWhereTheyAreToldWithTheirPatterns) {
    starters::runBiggieBossBearsWarpInterfere();
    finish();
    Actor* roamer = bc::state.bearB.get();
    Actor* shooter = bc::state.bearA.get();
    ASSERT_NE(roamer, nullptr);
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(ob::view(roamer).bearIndex, 1);
    EXPECT_EQ(ob::view(roamer).pattern, ob::ptCoreArena);
    EXPECT_FALSE(ob::view(roamer).arrived);
    EXPECT_EQ(ob::view(shooter).bearIndex, 0);
    EXPECT_FALSE(ob::view(shooter).facingRight);
    EXPECT_EQ(ob::view(shooter).pattern, ob::ptShooter);
    EXPECT_TRUE(ob::view(shooter).arrived);
    // The camera between the player and the two bears (where they stand
    // when the coordinator looks, before they move on).
    const int32_t px = p().body.x + p().body.w * 128;
    const int32_t mid = (roamer->body.x + roamer->body.w * 128 + shooter->body.x + shooter->body.w * 128) / 2;
    frame();
    EXPECT_EQ(drune::systems::camera::customFocus.x, (px + mid) / 2);
}

TEST_F(BearsTest, TheMiniSetPieceRainsGrenadesFromTwoPoints) {
    starters::runBiggieBossBearsMiniInterfere();
    finish();
    frame();  // the first update after the set piece drops one from each point
    const int before = liveOf(&actors::grenade::GrenadeImpl);
    EXPECT_EQ(before, 2);
    for (int i = 0; i < 2; ++i) {
        Actor* g = nthOf(&actors::grenade::GrenadeImpl, i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(actors::grenade::view(g).verticalMask, actors::grenade::kFallThroughPlatforms);
        EXPECT_GE(actors::grenade::view(g).fuse, i == 0 ? 49 : 54);
        EXPECT_LE(actors::grenade::view(g).fuse, i == 0 ? 60 : 65);
        EXPECT_EQ(left(g), i == 0 ? 344 : 456);
    }
    for (int t = 0; t < 2; ++t) {
        EXPECT_GE(coord()->grenadeTimers[t], 90 - 1);
        EXPECT_LE(coord()->grenadeTimers[t], 110);
    }
}

TEST_F(BearsTest, TheEndKeepsSwitchGroupsZeroToTwoAndTheNextEntryTurnsThemOnAgain) {
    starters::runBiggieBossBearsObsidianInterfere();
    finish();
    bg::state.biggieOstrovanZoneSwitchStates = 1u << 2;  // an earlier end's
    systems::world::setSwitch(1, true);
    systems::world::setSwitch(2, false);
    frame();
    starters::runBiggieBossBearsEnd();
    EXPECT_EQ(coord(), nullptr);
    EXPECT_FALSE(bg::state.globalBiggieFlags & bg::bfBears);
    EXPECT_EQ(bg::state.biggieOstrovanZoneSwitchStates, 1u << 1);
    frame();
    EXPECT_EQ(liveOf(&ob::BossBearImpl), 0);
    // The next entry into the level.
    systems::world::setSwitch(1, false);
    frame();
    sys().procs->close(&sys());
    openBiggieSys();
    EXPECT_TRUE(systems::world::state.switchNext & (1u << 1));
    EXPECT_FALSE(systems::world::state.switchNext & (1u << 2));
}

}  // namespace
}  // namespace biggietest
