// Entering, mapping and collecting turn into area achievements and statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress_fixture.h"
#include "scene_glue.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

using progresstest::Progress;
using Sent = std::vector<std::string>;

// The check the world runs when it opens a level in one-player mode.
void enter(int level) {
    systems::world::state.currentLevelId = level;
    checkVisitingAchievements();
}

TEST(AreaVisits, EnteringALevelSendsItsAchievementAsTheStoryAllows) {
    struct Case {
        int level;
        uint8_t outpostStage, xenolithStage;
        Sent sent;
    };
    const Case cases[] = {
        {1, 0, 0, {"ACH_VISIT_BOLLY"}},
        {6, 0, 0, {"ACH_VISIT_CROXCO"}},
        {15, 0, 0, {"ACH_VISIT_STATION"}},
        {34, 0, 0, {}},  // the outpost before its story begins
        {34, 1, 0, {"ACH_VISIT_OUTPOST"}},
        {49, 5, 0, {}},
        {49, 0, 1, {"ACH_VISIT_XENOLITH"}},
        {48, 0, 0, {"ACH_MISC_ENTERTHEWURM"}},
        {53, 0, 0, {"ACH_VISIT_ZOOTEL"}},
        {2, 0, 0, {}},   // not in the table
        {30, 0, 0, {}},  // a two-player level
        {57, 0, 0, {}},  // above 53
        {66, 0, 0, {}},
        {-1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Progress p;
        savedata::sav.outpostStage = c.outpostStage;
        savedata::sav.xenolithStage = c.xenolithStage;
        enter(c.level);
        EXPECT_EQ(p.sent(), c.sent) << "level " << c.level;
    }
}

TEST(AreaVisits, EveryLevelOfTheVisitTableSendsOneAchievement) {
    Progress p;
    savedata::sav.outpostStage = 1;
    savedata::sav.xenolithStage = 1;
    const std::pair<int, const char*> table[] = {
        {1, "ACH_VISIT_BOLLY"},         {6, "ACH_VISIT_CROXCO"},        {11, "ACH_VISIT_INDUSTRIAL"},
        {12, "ACH_VISIT_RESIDENTIAL"},  {15, "ACH_VISIT_STATION"},      {17, "ACH_VISIT_ECHELONUPPER"},
        {31, "ACH_VISIT_ORANGEISLAND"}, {34, "ACH_VISIT_OUTPOST"},      {35, "ACH_VISIT_RESONARION"},
        {37, "ACH_VISIT_RUMBLYJUNGLE"}, {43, "ACH_VISIT_TOTUMMY"},      {46, "ACH_VISIT_WYTCHBERG"},
        {48, "ACH_MISC_ENTERTHEWURM"},  {49, "ACH_VISIT_XENOLITH"},     {50, "ACH_VISIT_ZANDUNIA"},
        {53, "ACH_VISIT_ZOOTEL"},
    };
    size_t next = 0;
    for (int level = 0; level < 67; ++level) {
        enter(level);
        const Sent sent = p.sent();
        if (next < std::size(table) && table[next].first == level) {
            EXPECT_EQ(sent, Sent{table[next].second}) << level;
            ++next;
        } else {
            EXPECT_TRUE(sent.empty()) << level;
        }
    }
}

TEST(AreaMapping, PlanetAverageOfTheLevelsWithRoomMaps) {
    struct Case {
        int planet;
        int file;
        std::vector<std::pair<int, int>> maps;        // level, rooms
        std::vector<std::pair<int, int>> discovered;  // level, rooms found
        Sent sent;
    };
    const Case cases[] = {
        // Planet 9: level 35 has 4 rooms, level 36 no map (neither adds nor counts).
        {9, 0, {{35, 4}}, {{35, 3}}, {"STA_MAPTOTAL_RESONARION=75"}},
        // Planet 10's ten levels: nine full and one at 90 % average 99.
        {10, 0, {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 10}},
         {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 9}},
         {"STA_MAPTOTAL_LUNARPEN=99"}},
        {10, 1, {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 10}},
         {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 10}},
         {"ACH_MAP_LUNARPEN", "STA_MAPTOTAL_LUNARPEN=100"}},
        // The mall (planet 13) reports the residential average of planets 12 and 13.
        {13, 0, {{12, 2}, {14, 2}}, {{12, 2}, {14, 1}}, {"STA_MAPTOTAL_RESIDENTIAL=75"}},
        {12, 2, {{12, 2}, {14, 2}}, {{12, 2}, {14, 1}}, {"STA_MAPTOTAL_RESIDENTIAL=75"}},
        // Two-player levels of the planet count with the others.
        {2, 0, {{34, 2}, {58, 2}}, {{34, 2}}, {"STA_MAPTOTAL_OUTPOST=50"}},
        {19, 0, {{31, 3}}, {{31, 1}}, {"STA_MAPTOTAL_ORANGEISLAND=33"}},
        {18, 0, {{0, 2}, {1, 2}}, {{0, 2}, {1, 2}}, {"ACH_MAP_BOLLYZONE", "STA_MAPTOTAL_BOLLYZONE=100"}},
        {5, 0, {}, {}, {}},                     // no level of the planet has a room map
        {17, 0, {{19, 1}}, {{19, 1}}, {}},      // planets 0, 1 and 17 send nothing
        {0, 0, {{45, 1}}, {{45, 1}}, {}},
        {20, 0, {}, {}, {}},
        {9, 3, {{35, 4}}, {{35, 4}}, {}},       // only main-campaign files
        {9, 4, {{35, 4}}, {{35, 4}}, {}},
    };
    for (const Case& c : cases) {
        Progress p(c.file);
        for (auto [level, rooms] : c.maps) p.roomMap(level, rooms);
        for (auto [level, found] : c.discovered) Progress::discovered(level, found);
        systems::world::state.currentPlanet = static_cast<uint8_t>(c.planet);
        checkMappingAchievements();
        EXPECT_EQ(p.sent(), c.sent) << "planet " << c.planet << " file " << c.file;
    }
}

TEST(AreaMapping, OnlyANewRoomUnderThePlayerRunsTheCheck) {
    Progress p;
    p.roomMap(31, 2);  // cells alternate rooms 0 and 1 along each row
    auto& world = systems::world::state;
    world.currentLevelId = 31;
    world.currentPlanet = 19;
    world.width = 4;
    world.xMask = world.yMask = 3;
    // The player's centre update, with its centre at a pixel point.
    const auto centreAt = [](int32_t x, int32_t y) {
        systems::player::state.body = {x * 256, y * 256, 0, 0};
        systems::player::updateCenterAndRoomDiscovery();
    };
    centreAt(8, 8);  // cell 0: room 0
    EXPECT_EQ(p.sent(), Sent{"STA_MAPTOTAL_ORANGEISLAND=50"});
    centreAt(40, 24);  // cell (2, 1) = 6: room 0 again
    EXPECT_TRUE(p.sent().empty());
    centreAt(-8, 8);  // wraps to the last column: cell 3, room 1
    EXPECT_EQ(p.sent(), (Sent{"ACH_MAP_ORANGEISLAND", "STA_MAPTOTAL_ORANGEISLAND=100"}));
    EXPECT_EQ(savedata::sav.roomsDiscovered[31], 3u);
}

TEST(AreaItems, ReceivingANewKindReportsTheCountItsGroupAndUpgrades) {
    struct Case {
        int file;
        std::vector<uint8_t> held;  // besides the new game's kinds 0 and 1
        uint8_t kind;
        Sent sent;
    };
    std::vector<uint8_t> allButLast;  // 121 more kinds: 2..122, so 123 is the 124th
    for (int k = 2; k <= 122; ++k) allButLast.push_back(static_cast<uint8_t>(k));
    std::vector<uint8_t> cassettes;  // 68..96
    for (int k = 68; k <= 96; ++k) cassettes.push_back(static_cast<uint8_t>(k));
    std::vector<uint8_t> cassettesAndSingle = cassettes;
    cassettesAndSingle.push_back(98);
    const Case cases[] = {
        {0, {}, 14, {"STA_ITEMS=3"}},  // a kind of no group
        {0, {15, 16, 17}, 18, {"STA_ITEMS=6", "STA_BOMBPARTS=4"}},  // a collection missing one kind
        {0, {15, 16, 17, 18}, 19, {"STA_ITEMS=7", "ACH_ITEMSET_BOMBPARTS", "STA_BOMBPARTS=5"}},
        {1, {10, 11, 13}, 12, {"STA_ITEMS=6", "ACH_ITEMSET_ACCESSCARDS", "STA_ACCESSCARDS=4"}},
        {0, {24}, 31, {"STA_ITEMS=4", "STA_HERBS=2"}},
        {0, {35, 36}, 37, {"STA_ITEMS=5", "ACH_ITEMSET_NESCARTS", "STA_NESCARTS=3"}},
        {0, {}, 40, {"STA_ITEMS=3", "STA_ORANGES=1"}},
        {0, {}, 105, {"STA_ITEMS=3", "STA_POOKI=1"}},
        {0, {114, 115, 116}, 117, {"STA_ITEMS=6", "ACH_ITEMSET_SPAREPARTS", "STA_SPAREPARTS=4"}},
        {0, {}, 118, {"STA_ITEMS=3"}},  // group 11 has no statistic
        // Every cassette of the group without the music single falls short.
        {0, cassettes, 97, {"STA_ITEMS=32", "STA_CASSETTEDISKS=30"}},
        {0, cassettesAndSingle, 97, {"STA_ITEMS=33", "ACH_ITEMSET_CASSETTEDISKS", "STA_CASSETTEDISKS=31"}},
        {0, {}, 98, {"STA_ITEMS=3"}},  // the single itself is of no group
        {0, {}, 3, {"STA_ITEMS=3", "ACH_UPGRADE_DRILL"}},
        {0, {}, 4, {"STA_ITEMS=3", "ACH_UPGRADE_LASERBLADE"}},
        {0, {}, 5, {"STA_ITEMS=3", "ACH_UPGRADE_RAPIDFIRE"}},
        {0, {}, 6, {"STA_ITEMS=3", "ACH_UPGRADE_OBSIDIAN"}},
        {0, {}, 7, {"STA_ITEMS=3", "ACH_UPGRADE_SHRINK"}},
        {2, {}, 8, {"STA_ITEMS=3", "ACH_UPGRADE_TELEPORT"}},
        {0, {}, 2, {"STA_ITEMS=3"}},
        {0, allButLast, 123, {"ACH_ITEMSET_ALLITEMS", "STA_ITEMS=124"}},
        {3, allButLast, 123, {}},  // the second character's campaign
        {4, allButLast, 123, {}},  // the two-player missions
        {3, {15, 16, 17, 18}, 19, {}},
        {0, {14}, 14, {}},  // held already
    };
    for (const Case& c : cases) {
        Progress p(c.file);
        for (uint8_t k : c.held) savedata::addPickup(k);
        p.sent();
        savedata::addPickup(c.kind);
        EXPECT_EQ(p.sent(), c.sent) << "file " << c.file << " kind " << int(c.kind);
    }
}

TEST(AreaItems, AGroupStatisticCanBeAskedForDirectly) {
    Progress p;
    for (uint8_t k : {100, 101, 109}) savedata::addPickup(k);
    p.sent();
    scene_glue::updatePickupGroup(9, "STA_POOKI", "ACH_ITEMSET_POOKI");
    scene_glue::updatePickupGroup(12, "STA_OUTSIDE", "ACH_OUTSIDE");
    EXPECT_EQ(p.sent(), Sent{"STA_POOKI=3"});
}

}  // namespace
