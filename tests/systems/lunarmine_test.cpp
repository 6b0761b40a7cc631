// The lunar mine's shift: the day's quota, the markers' cells, rock actors
// only for the markers near the player (one new a frame), a drilled rock
// leaving the list, the quota script once a visit and after a running
// script, and a death recorded once a day, also when the level closes.
#include "systems/lunarmine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/actors/prop_fixture.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/spawnkinds.h"

namespace proptest {
namespace {

namespace lm = systems::lunarmine;

class Mine : public PropTest {
protected:
    static lm::LunarMineSys* sys() { return lm::state.lunarMineSys; }
    // The quota's script runs (it waits for the player on the floor and
    // then for its line, so it is still running a few frames on).
    static int quotaScripts() { return systems::cutscene::scriptInProgress() ? 1 : 0; }
    void openMine(int64_t playerX) {
        open(playerX);
        frames(3);
        openLunarMineSys(levelId);
    }
    static int rockActors() {
        int n = 0;
        const auto* kind = systems::spawnkinds::implOf(57, false);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
        return n;
    }
};

TEST_F(Mine, TheQuotaFollowsThePrisonDay) {
    const int64_t expected[] = {100, 115, 125, 140, 100, 115};
    for (int day = 1; day <= 6; ++day) {
        savedata::sav.prisonDay = static_cast<uint16_t>(day);
        EXPECT_EQ(lm::getLunarMineQuota(), expected[day - 1]) << day;
    }
}

TEST_F(Mine, MarkersMakeTheirRocksCellsSolid) {
    map.set(10, 4, 126).set(20, 6, 129);
    openMine(40);
    EXPECT_EQ(world::cellAt(10, 5), 1);
    EXPECT_EQ(world::cellAt(11, 5), 1);
    EXPECT_EQ(world::cellAt(21, 7), 1);
    EXPECT_EQ(world::cellAt(11, 4), 0);  // the level's own
    EXPECT_TRUE(lm::lunarMineSystemActive());
}

TEST_F(Mine, RockActorsOnlyForMarkersNearThePlayerOneAFrame) {
    // The player stands at x 41-55, y 165-192: the window takes cells 0-5
    // across and rows 7-13 (48 px up and left, 31 px down and right).
    map.set(0, 10, 126).set(5, 10, 127).set(4, 8, 129);
    map.set(2, 6, 128);   // a row too high
    map.set(20, 8, 126);  // far across
    openMine(48);
    frame();
    EXPECT_EQ(lm::state.rockCount, 1);
    frames(5);
    EXPECT_EQ(lm::state.rockCount, 3);
    EXPECT_EQ(rockActors(), 3);
    // Walked away: every rock goes; near the far marker one comes.
    placePlayer(330);
    frame();
    EXPECT_EQ(lm::state.rockCount, 1);
    EXPECT_EQ(lm::state.rocks[0].col, 20);
    EXPECT_EQ(rockActors(), 1);
}

TEST_F(Mine, ADrilledRockLeavesTheListWithoutBeingDestroyedAgain) {
    map.set(0, 10, 127).set(4, 8, 126);
    openMine(48);
    frames(3);
    ASSERT_EQ(lm::state.rockCount, 2);
    Actor* drilled = lm::state.rocks[0].actor.get();
    ASSERT_NE(drilled, nullptr);
    lm::onLunarMineShardrockDrilled(drilled);
    EXPECT_EQ(lm::state.rockCount, 1);
    EXPECT_NE(lm::state.rocks[0].actor.get(), drilled);
    EXPECT_NE(drilled->impl, nullptr);  // the rock's own business
}

TEST_F(Mine, MeetingTheQuotaRunsItsScriptOnceAndAfterARunningScript) {
    savedata::sav.prisonDay = 2;
    savedata::sav.shards = 114;
    openMine(48);
    host.clearLog();
    frame();
    EXPECT_EQ(quotaScripts(), 0);
    EXPECT_EQ(lm::state.miningDayResult, lm::mrDied);
    savedata::sav.shards = 115;
    frames(5);
    EXPECT_EQ(quotaScripts(), 1);
    EXPECT_EQ(lm::state.miningDayResult, lm::mrQuotaMet);
}

TEST_F(Mine, ADeathIsRecordedOnceADayAlsoWhenTheLevelCloses) {
    openMine(48);
    player::state.mode = player::pmDead;
    frame();
    EXPECT_TRUE(savedata::sav.prisonDayFlags & lm::kDayRecorded);
    EXPECT_EQ(lm::state.miningDayResult, lm::mrDied);
    lm::state.miningDayResult = lm::mrMissed;  // the scripts move on
    frame();
    EXPECT_EQ(lm::state.miningDayResult, lm::mrMissed);

    // A new day: closing the level with the player dead records it.
    savedata::sav.prisonDayFlags = 0;
    sys()->procs->close(sys());
    EXPECT_TRUE(savedata::sav.prisonDayFlags & lm::kDayRecorded);
    EXPECT_EQ(lm::state.miningDayResult, lm::mrDied);
    EXPECT_FALSE(lm::lunarMineSystemActive());
}

TEST_F(Mine, TheDaysResultIsRecordedOnceAndClearsTheCellmatesTalk) {
    struct Case {
        void (*record)();
        uint8_t flagsBefore;
        uint8_t resultBefore;
        uint8_t flagsAfter;
        uint8_t resultAfter;
    };
    const Case cases[] = {
        {lm::setLunarPenPlayerDied, 0x0B, lm::mrQuotaMet, 0x13, lm::mrDied},
        {lm::setLunarPenPlayerMissedQuota, 0x0B, lm::mrQuotaMet, 0x13, lm::mrMissed},
        {lm::setLunarPenPlayerMissedQuota, 0x1B, lm::mrDied, 0x1B, lm::mrDied},  // died first: kept
        {lm::setLunarPenPlayerDied, 0x10, lm::mrMissed, 0x10, lm::mrMissed},
    };
    for (const Case& c : cases) {
        savedata::sav.prisonDayFlags = c.flagsBefore;
        lm::state.miningDayResult = c.resultBefore;
        c.record();
        EXPECT_EQ(savedata::sav.prisonDayFlags, c.flagsAfter);
        EXPECT_EQ(lm::state.miningDayResult, c.resultAfter);
    }
}

}  // namespace
}  // namespace proptest
