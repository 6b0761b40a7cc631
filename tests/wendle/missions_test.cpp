// The missions module: a run's end (best times, the other route, the save),
// the pawstars of a run and for good, and the progress the title shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "missions.h"
#include "progress_fixture.h"
#include "savedata.h"

namespace {

using progresstest::Progress;

constexpr int kMissionsFile = 4;

// Each case is one whole run of mission 5: begin, play for a given time, end. The end keeps the
// smaller of the old and the new time. A time of 0xFFFFFFFF is stored as 0xFFFFFFFE, and the
// mission still counts as cleared.
TEST(Missions, TheEndOfARunKeepsTheBestTimeAndTheOtherRouteAndSaves) {
    struct Case {
        const char* what;
        uint32_t best;  // before the run
        uint32_t played;
        bool otherRoute;
        uint32_t bestAfter;
    };
    const Case cases[] = {
        {"a first clear far above par", missions::kNotCleared, 900000, false, 900000},
        {"a faster run", 30000, 20000, false, 20000},
        {"a slower run with the other route", 20000, 30000, true, 20000},
        {"the same time", 20000, 20000, true, 20000},
        {"a run of the longest time there is", missions::kNotCleared, 0xFFFFFFFEu, false, 0xFFFFFFFEu},
        {"a run past it", missions::kNotCleared, 0xFFFFFFFFu, false, 0xFFFFFFFEu},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so the route bit and the clear of one case do not reach the
        // next and the count of clears can be 1 each time.
        Progress p(kMissionsFile);
        savedata::sav.missionBestTimes[5] = c.best;
        missions::beginMission(5);
        // Set after beginMission, which resets it to false.
        missions::mpFoundAltPath = c.otherRoute;
        savedata::state.playtime = c.played;
        // Drops the writes made so far, so any found below come from the end of the run.
        p.host.writes.clear();
        missions::endCurrentMission();
        EXPECT_EQ(savedata::sav.missionBestTimes[5], c.bestAfter) << c.what;
        EXPECT_TRUE(missions::missionCleared(5)) << c.what;
        EXPECT_EQ(missions::foundAltPath(5), c.otherRoute) << c.what;
        // Masks out bit 5, the bit of the mission played; whatever is left would belong to another
        // mission.
        EXPECT_EQ(savedata::sav.missionAltPaths & ~(1u << 5), 0u) << c.what << ": only this mission's bit";
        EXPECT_FALSE(p.host.writes.empty()) << c.what << ": the file is saved";
        EXPECT_EQ(missions::countTotalMissionsCleared(), 1) << c.what;
    }
}

// Two runs of mission 2. The first finds the route and takes 5000, the second finds nothing and
// takes 6000. The saved route, pawstar and best time must survive the weaker run, while what
// belongs to a run starts again.
TEST(Missions, AnotherRouteFoundBeforeStaysFoundAndABeginForgetsTheRun) {
    Progress p(kMissionsFile);
    missions::beginMission(2);
    missions::mpFoundAltPath = true;
    missions::markPawstarFound(2, 3);
    savedata::state.playtime = 5000;
    missions::endCurrentMission();
    EXPECT_TRUE(missions::foundAltPath(2));

    missions::beginMission(2);
    EXPECT_FALSE(missions::mpFoundAltPath);
    EXPECT_EQ(missions::pawstarsFoundThisRun, 0);
    EXPECT_EQ(missions::currentMissionId, 2u);
    savedata::state.playtime = 6000;
    missions::endCurrentMission();
    EXPECT_TRUE(missions::foundAltPath(2)) << "the saved bit stays";
    EXPECT_EQ(savedata::sav.missionBestTimes[2], 5000u);
    EXPECT_EQ(missions::pawstarFound(2, 3), 1);
}

// Two sets of bits are kept side by side: the saved ones and those of the current run. Saved: 0x05
// with bit 3 added gives 0x0D. This run: bits 2 and 3 give 0x0C, although pawstar 2 was saved
// before.
TEST(Missions, PawstarsCountForTheRunAndForGood) {
    Progress p(kMissionsFile);
    savedata::sav.missionPawstars[1] = 0x05;  // pawstars 0 and 2, found before
    missions::beginMission(1);
    missions::markPawstarFound(1, 2);   // again
    missions::markPawstarFound(1, 11);  // 11 and 7: pawstar 3
    EXPECT_EQ(savedata::sav.missionPawstars[1], 0x0D);
    EXPECT_EQ(missions::pawstarsFoundThisRun, 0x0C);
    struct Case {
        int pawstar;
        int found, thisRun;
    };
    // Pawstar 0 was found before but not in this run. Number 10 is asked as 10 and 7 = 2, so the
    // reading side wraps like the marking side.
    const Case cases[] = {{0, 1, 0}, {1, 0, 0}, {2, 1, 1}, {3, 1, 1}, {10, 1, 1}, {4, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(missions::pawstarFound(1, c.pawstar), c.found) << "pawstar " << c.pawstar;
        EXPECT_EQ(missions::pawstarFoundThisRun(c.pawstar), c.thisRun) << "pawstar " << c.pawstar;
    }
    EXPECT_EQ(missions::countPawstarsFound(1), 3);
    EXPECT_EQ(missions::pawstarFound(0, 2), 0) << "another mission's";
}

// The number of set bits is compared with the mission's count, not with a fixed mask: 0xF0 has
// four bits and completes mission 3, and 0xBF has seven and completes mission 1.
TEST(Missions, AllPawstarsOfAMissionByItsCount) {
    Progress p(kMissionsFile);
    struct Case {
        int mission;
        uint8_t bits;
        bool all;
    };
    const Case cases[] = {
        {3, 0x0F, true},   // 4 of 4
        {3, 0x07, false},  // 3 of 4
        {3, 0xF0, true},   // four bits, whichever they are
        {1, 0x7F, true},   // 7 of 7
        {1, 0xBF, true},   // 7 bits
        {1, 0x3F, false},
        {0, 0x00, false},
    };
    for (const Case& c : cases) {
        savedata::sav.missionPawstars[c.mission] = c.bits;
        EXPECT_EQ(missions::foundAllPawstars(c.mission), c.all) << c.mission << " " << int(c.bits);
    }
}

// The sixty are 8 clears, 44 pawstars and 8 routes, all of equal weight. The percentage is rounded
// down: 1 of 60 gives 1, 6 of 60 gives 10 and 59 of 60 gives 98.
TEST(Missions, ProgressCountsClearsPawstarsAndOtherRoutesOfSixty) {
    struct Case {
        const char* what;
        int clears, pawstars, routes;  // the first n missions cleared, routes found; pawstars of each mission in turn
        uint64_t percent;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0},
        {"one clear", 1, 0, 0, 1},
        {"one other route", 0, 0, 1, 1},
        {"two clears, two routes, two pawstars", 2, 2, 2, 10},
        {"everything but one route", 8, 44, 7, 98},
        {"everything", 8, 44, 8, 100},
    };
    for (const Case& c : cases) {
        Progress p(kMissionsFile);
        for (int m = 0; m < c.clears; ++m) savedata::sav.missionBestTimes[m] = 1000;
        for (int m = 0; m < c.routes; ++m) savedata::sav.missionAltPaths |= 1u << m;
        // Deals the pawstars out from mission 0 on, filling a mission up to its own count before
        // going to the next. If the missions had room for fewer than asked, the total checked at
        // the end would fall short.
        int left = c.pawstars;
        for (int m = 0; m < missions::kMissionCount && left > 0; ++m)
            for (int k = 0; k < missions::missionData[m].pawstarCount && left > 0; ++k, --left)
                savedata::sav.missionPawstars[m] |= static_cast<uint8_t>(1u << k);
        EXPECT_EQ(missions::getTotalMissionProgress(), c.percent) << c.what;
        EXPECT_EQ(missions::countTotalMissionsCleared(), c.clears) << c.what;
        EXPECT_EQ(missions::countTotalPawstarsFound(), c.pawstars) << c.what;
    }
}

}  // namespace
