// The save module's progress operations and the storefront reports they send.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "progress_fixture.h"
#include "savedata_quests.h"

namespace {

using progresstest::Progress;
using Sent = std::vector<std::string>;

// Each case presets the total, makes one gain or loss, and checks both the new total and the
// reports. Files 0 to 2 report a gain; files 3 and 4 stay silent even when the total passes 10000.
// A loss sends nothing, not even in file 0.
TEST(ProgressShards, GainsReportOnlyInMainCampaignFilesAndLossesStopAtZero) {
    struct Case {
        int file;
        uint32_t before;
        bool gain;
        uint32_t n;
        uint32_t after;
        // Compared as a whole list, so order counts and an extra report fails the case: the
        // achievement has to come before the statistic.
        Sent sent;
    };
    // The achievement depends on the total after the gain, not on crossing the mark: 9998 + 1 =
    // 9999 sends only the statistic, 9999 + 1 = 10000 sends both, and 12000 + 0 sends both again.
    // A loss larger than the total, such as 20 - 30, must give 0 and not wrap round to a huge
    // unsigned number.
    const Case cases[] = {
        {0, 100, true, 50, 150, {"STA_CURRENTSHARDS=150"}},
        {1, 9998, true, 1, 9999, {"STA_CURRENTSHARDS=9999"}},
        {2, 9999, true, 1, 10000, {"ACH_PROGRESS_SHARDSFORACCESSCARD", "STA_CURRENTSHARDS=10000"}},
        {0, 12000, true, 0, 12000, {"ACH_PROGRESS_SHARDSFORACCESSCARD", "STA_CURRENTSHARDS=12000"}},
        {3, 9999, true, 5, 10004, {}},  // the second character's campaign
        {4, 0, true, 5, 5, {}},         // the two-player missions
        {0, 20, false, 5, 15, {}},
        {0, 20, false, 20, 0, {}},
        {0, 20, false, 30, 0, {}},
        {0, 0, false, 0xFFFFFFFF, 0, {}},
    };
    for (const Case& c : cases) {
        Progress p(c.file);
        savedata::sav.shards = c.before;
        if (c.gain)
            savedata::incShards(c.n);
        else
            savedata::decShards(c.n);
        EXPECT_EQ(savedata::sav.shards, c.after) << "file " << c.file << " from " << c.before;
        EXPECT_EQ(p.sent(), c.sent) << "file " << c.file << " from " << c.before;
    }
}

TEST(ProgressCollections, ShardBoxesAndFishCountDistinctBitsAndReportInEveryFile) {
    struct Case {
        int file;
        bool fish;
        // Holds the starting bits for either collection; the fish field has only 16 bits, hence
        // the cast where it is stored.
        uint32_t before;  // bits already set
        unsigned arg;
        uint32_t after;
        Sent sent;
    };
    // The statistic is the number of set bits after the call. Box 35 lands on bit 3 (35 - 32); box
    // 2 on 0x1F changes nothing but still reports 5. 0x1FFFFFFF has 29 bits, so box 29 makes 30
    // and brings the achievement, which a repeat on the full mask sends again. For fish, 11 bits
    // send the statistic alone and the twelfth adds the achievement.
    const Case cases[] = {
        {0, false, 0, 3, 1u << 3, {"STA_SHARDBOXES=1"}},
        {4, false, 0, 35, 1u << 3, {"STA_SHARDBOXES=1"}},  // box mod 32, any file
        {3, false, 0x1F, 2, 0x1F, {"STA_SHARDBOXES=5"}},  // already broken: the statistic again
        {0, false, 0x1FFFFFFF, 29, 0x3FFFFFFF, {"ACH_MISC_SHARDBOXES", "STA_SHARDBOXES=30"}},
        {0, false, 0x3FFFFFFF, 0, 0x3FFFFFFF, {"ACH_MISC_SHARDBOXES", "STA_SHARDBOXES=30"}},
        {0, true, 0, 17, 1u << 1, {"STA_UNIQUEFISH=1"}},  // kind mod 16
        {4, true, 0x7FF, 11, 0xFFF, {"ACH_MINIGAME_ALLFISH", "STA_UNIQUEFISH=12"}},
        {0, true, 0x3FF, 10, 0x7FF, {"STA_UNIQUEFISH=11"}},
    };
    for (const Case& c : cases) {
        Progress p(c.file);
        if (c.fish) {
            savedata::sav.fishKindsCaught = static_cast<uint16_t>(c.before);
            savedata::catchFishKind(c.arg);
            EXPECT_EQ(savedata::sav.fishKindsCaught, c.after);
        } else {
            savedata::sav.shardBoxesBroken = c.before;
            savedata::shardBoxBreak(c.arg);
            EXPECT_EQ(savedata::sav.shardBoxesBroken, c.after);
        }
        EXPECT_EQ(p.sent(), c.sent) << (c.fish ? "fish " : "box ") << c.arg;
    }
}

TEST(ProgressConfiscation, TakesOnceAndGivesBackKeepingNewUpgrades) {
    Progress p;
    auto& s = savedata::sav;
    s.shards = 700;
    s.upgradeBits = 0x0203;
    // Giving back before anything was taken must leave shards and upgrades as they are, not
    // overwrite them with the empty confiscated fields.
    savedata::regainYourStuff();  // nothing was taken
    EXPECT_EQ(s.shards, 700u);
    EXPECT_EQ(s.upgradeBits, 0x0203);

    savedata::confiscateYourStuff();
    EXPECT_EQ(s.prisonDayFlags & 1, 1);
    EXPECT_EQ(s.shards, 0u);
    EXPECT_EQ(s.confiscatedShards, 700u);
    EXPECT_EQ(s.upgradeBits, 0);
    // The two bytes of 0x0203 change places, giving 0x0302; giving back has to swap them again.
    EXPECT_EQ(s.confiscatedUpgrades, 0x0302) << "stored with its bytes swapped";

    // In prison: a few shards and a new upgrade; a second confiscation changes nothing.
    s.shards = 40;
    s.upgradeBits = 0x0010;
    // Bit 0 of prisonDayFlags is still set here. Taking a second time would replace the stored 700
    // with 40 and lose the player's original belongings.
    savedata::confiscateYourStuff();
    EXPECT_EQ(s.shards, 40u);
    EXPECT_EQ(s.confiscatedShards, 700u);
    EXPECT_EQ(s.upgradeBits, 0x0010);
    EXPECT_EQ(s.confiscatedUpgrades, 0x0302);

    savedata::regainYourStuff();
    EXPECT_EQ(s.prisonDayFlags & 1, 0);
    // The stored 700 is added to the 40 found in prison.
    EXPECT_EQ(s.shards, 740u);
    EXPECT_EQ(s.confiscatedShards, 0u);
    // 0x0302 swapped back is 0x0203, and combined with the new 0x0010 it gives 0x0213.
    EXPECT_EQ(s.upgradeBits, 0x0213) << "upgrades gained while confiscated survive";
    EXPECT_EQ(s.confiscatedUpgrades, 0);
    EXPECT_TRUE(p.sent().empty());
}

// Games 2 to 5 share one field and games 6 and 7 another, one bit each. The bits don't follow the
// game numbers: in rhythmSongsPlayed, value 8 belongs to game 4 and value 4 to game 5.
TEST(ProgressMinigames, EachGameReadsItsOwnField) {
    struct Case {
        void (*played)(savedata::SaveRecord&);
        int game;
    };
    const Case cases[] = {
        {[](savedata::SaveRecord& s) { s.minesweeperWins = 1; }, 0},
        {[](savedata::SaveRecord& s) { s.fishingIntroduced = 1; }, 1},
        {[](savedata::SaveRecord& s) { s.rhythmSongsPlayed = 1; }, 2},
        {[](savedata::SaveRecord& s) { s.rhythmSongsPlayed = 2; }, 3},
        {[](savedata::SaveRecord& s) { s.rhythmSongsPlayed = 8; }, 4},
        {[](savedata::SaveRecord& s) { s.rhythmSongsPlayed = 4; }, 5},
        {[](savedata::SaveRecord& s) { s.burgerLevelsPlayed = 1; }, 6},
        {[](savedata::SaveRecord& s) { s.burgerLevelsPlayed = 4; }, 7},
        {[](savedata::SaveRecord& s) { s.dozidOzivoBestScore = 1; }, 8},
    };
    Progress p;
    EXPECT_FALSE(savedata::anyMinigameHasBeenPlayed()) << "a new game";
    for (const Case& c : cases) {
        // Without this reset the field set by the previous case would still mark its game as
        // played.
        savedata::reset(false);
        c.played(savedata::sav);
        // Runs one past each end of the games 0 to 8, so that -1 and 9 are also checked to answer
        // false.
        for (int game = -1; game <= 9; ++game)
            EXPECT_EQ(savedata::minigameHasBeenPlayed(game), game == c.game) << "set for " << c.game << ", asked " << game;
        EXPECT_TRUE(savedata::anyMinigameHasBeenPlayed());
    }
    // The burger game's level 1 and a negative shooter score are not "played".
    savedata::reset(false);
    savedata::sav.burgerLevelsPlayed = 2;
    // The top bit makes the score negative when read as signed, so a plain test for nonzero would
    // wrongly count it as played.
    savedata::sav.dozidOzivoBestScore = 0x80000000u;
    EXPECT_FALSE(savedata::anyMinigameHasBeenPlayed());
}

TEST(ProgressRooms, RoomsOfTheMapAndTheirPercentage) {
    Progress p;
    p.roomMap(35, 3);  // cells 0..15 hold rooms 0, 1, 2, 0, 1, 2 ...
    // Cell 4 holds room 4 mod 3 = 1, so bit 1 is set: what is stored is the room, not the cell.
    savedata::setRoomDiscovered(35, 4);
    EXPECT_EQ(savedata::sav.roomsDiscovered[35], 1u << 1);
    EXPECT_EQ(savedata::getRoomDiscoveryPercent(35), 33);
    savedata::setRoomDiscovered(35, 0);
    // Two of three rooms is 66.7 percent, and the fraction is dropped, not rounded.
    EXPECT_EQ(savedata::getRoomDiscoveryPercent(35), 66);
    savedata::setRoomDiscovered(35, 3);  // room 0 again
    EXPECT_EQ(savedata::getRoomDiscoveryPercent(35), 66);
    savedata::setRoomDiscovered(35, 5);
    EXPECT_EQ(savedata::getRoomDiscoveryPercent(35), 100);

    // Room numbers keep their low five bits; the map colour above them is not a room.
    p.levels[35].rooms[6] = 0xE0 | 7;
    // 0xE7 keeps 7 in its low five bits, so bit 7 joins rooms 0 to 2: 0x80 | 0x07 = 0x87. Four
    // bits against three rooms would be 133 percent without the cap.
    savedata::setRoomDiscovered(35, 6);
    EXPECT_EQ(savedata::sav.roomsDiscovered[35], 0x87u);
    EXPECT_EQ(savedata::getRoomDiscoveryPercent(35), 100) << "never more than the room count";

    // Without a room map, outside the map, or outside the level table: nothing.
    for (auto [level, cell] : {std::pair{36, 0L}, {35, -1L}, {35, 16L}, {67, 0L}, {-1, 0L}}) {
        // Levels -1 and 67 have no entry in roomsDiscovered, so the test must not index it with
        // them; for those two it only makes the call.
        const uint32_t before = level >= 0 && level < 67 ? savedata::sav.roomsDiscovered[level] : 0;
        savedata::setRoomDiscovered(level, cell);
        if (level >= 0 && level < 67) {
            EXPECT_EQ(savedata::sav.roomsDiscovered[level], before) << level << " " << cell;
        }
    }
    EXPECT_EQ(savedata::getRoomDiscoveryPercent(36), 0) << "no rooms";
    EXPECT_EQ(savedata::getRoomDiscoveryPercent(99), 0);
    EXPECT_TRUE(p.sent().empty());
}

TEST(ProgressFriends, UnlockedFriendsListTheFriendsMadeInOrder) {
    Progress p;
    // Given out of order and with 30 twice: five calls make four friends, and the list comes out
    // ascending.
    for (uint8_t id : {66, 0, 30, 30, 12}) savedata::addFriend(id);
    savedata::updateUnlockedFriends();
    // A reference to the shared list, so the check after the reset sees what the second update
    // wrote.
    const auto& u = savedata::unlockedFriends;
    EXPECT_EQ(std::vector<uint8_t>(u.ids, u.ids + u.count), (std::vector<uint8_t>{0, 12, 30, 66}));
    EXPECT_EQ(savedata::sav.friendCount, 4);
    savedata::addFriend(67);  // beyond the last friend: counts nothing
    EXPECT_EQ(savedata::sav.friendCount, 4);
    savedata::reset(false);
    savedata::updateUnlockedFriends();
    EXPECT_EQ(u.count, 0);
}

// A quest counts only when it is active, not done, and the bit of its path class is set in
// questPathFlags; each step below changes one of these conditions.
TEST(ProgressPaths, APathIsInterestingWhileAnEnabledActiveQuestOnItIsUnfinished) {
    Progress p;
    auto& s = savedata::sav;
    // Planet 2, path 3 holds quests 102, 106, 145 and 187; 145 and 187 are
    // active in a new game, of path class 1, which a new game does not enable.
    EXPECT_FALSE(savedata::pathIsInteresting(2, 3));
    s.questPathFlags |= 1u << 1;
    EXPECT_TRUE(savedata::pathIsInteresting(2, 3));
    savedata::setBit(s.questDone, 145);
    EXPECT_TRUE(savedata::pathIsInteresting(2, 3)) << "187 is left";
    savedata::setBit(s.questDone, 187);
    EXPECT_FALSE(savedata::pathIsInteresting(2, 3));
    // The class bit set earlier stays on, so making 102 active is enough to bring the path back.
    savedata::setBit(s.questActive, 102);  // class 1, enabled, not done
    EXPECT_TRUE(savedata::pathIsInteresting(2, 3));

    // Quest 3 (planet 2, path 0) has class 7.
    savedata::setBit(s.questActive, 3);
    EXPECT_FALSE(savedata::pathIsInteresting(2, 0));
    // 0x80 is bit 7, the bit for class 7.
    s.questPathFlags |= 0x80;
    EXPECT_TRUE(savedata::pathIsInteresting(2, 0));

    // Classes 1 and 7 are still enabled here, so a false answer doesn't come from a disabled class
    // left over from a new game.
    for (auto [planet, path] : {std::pair{0, 0}, {1, 2}, {8, 0}, {33, 0}, {2, 4}, {-1, 0}})
        EXPECT_FALSE(savedata::pathIsInteresting(planet, path)) << planet << "/" << path;
}

TEST(ProgressPaths, QuestTablesAgreeWithEachOther) {
    // Every quest 0..188 lies on exactly one path, in ascending lists; 189..191 on none.
    std::set<int> seen;
    for (int planet = 0; planet < savedata::kPlanetCount; ++planet)
        for (int path = 0; path < savedata::kAltarPathCount; ++path) {
            // Starts below quest 0 for each path, so that a list may begin with it.
            int previous = -1;
            for (uint8_t q : savedata::questsOnPath(planet, path)) {
                EXPECT_GT(q, previous);
                previous = q;
                // The ascending check catches repeats within one list; the shared set catches a
                // quest listed on two paths.
                EXPECT_TRUE(seen.insert(q).second) << "quest " << int(q) << " twice";
                EXPECT_EQ(savedata::questData[q].planet, planet);
                EXPECT_EQ(savedata::questData[q].altarPath, path);
            }
        }
    // 189 different numbers, none negative and the largest 188, can only be 0 to 188 without a
    // gap.
    EXPECT_EQ(seen.size(), 189u);
    EXPECT_EQ(*seen.rbegin(), 188);
    EXPECT_EQ(std::vector<uint8_t>(savedata::questsOnPath(6, 1).begin(), savedata::questsOnPath(6, 1).end()),
              (std::vector<uint8_t>{42, 44, 46, 48, 50, 52, 54, 75, 76, 134, 135, 161, 162, 163}));
    EXPECT_EQ(std::vector<uint8_t>(savedata::questsOnPath(9, 3).begin(), savedata::questsOnPath(9, 3).end()),
              (std::vector<uint8_t>{71, 72, 73, 99, 143, 168, 169, 170, 188}));

    struct ClassCase {
        int first, last, pathClass;
    };
    // The ranges include both ends and follow on from each other, so all quests from 0 to 191 are
    // checked, including the last three, which lie on no path.
    const ClassCase classes[] = {
        {0, 3, 7},    {4, 6, 0},     {7, 16, 4},    {17, 17, 0},   {18, 18, 1},   {19, 24, 0},
        {25, 25, 3},  {26, 33, 0},   {34, 39, 1},   {40, 41, 0},   {42, 53, 1},   {54, 61, 5},
        {62, 62, 0},  {63, 63, 1},   {64, 71, 0},   {72, 73, 1},   {74, 74, 0},   {75, 77, 1},
        {78, 94, 0},  {95, 102, 1},  {103, 105, 0}, {106, 138, 1}, {139, 144, 0}, {145, 188, 1},
        {189, 191, 0},
    };
    for (const ClassCase& c : classes)
        for (int q = c.first; q <= c.last; ++q) EXPECT_EQ(savedata::questData[q].pathClass, c.pathClass) << q;

    // Only the ends are compared; 145 to 187 is 43 numbers, the length copied here.
    std::vector<int> start(savedata::startQuests, savedata::startQuests + 43);
    EXPECT_EQ(start.front(), 145);
    EXPECT_EQ(start.back(), 187);
}

TEST(ProgressMisc, MissionPrepAndTheMissedPenthouseAchievement) {
    Progress p;
    // With no species captured there is nothing to make up for, so no report may go out.
    savedata::giveAnyMissedAchievements();
    EXPECT_TRUE(p.sent().empty());
    savedata::sav.capturedSpecies = 1u << 18;
    savedata::giveAnyMissedAchievements();
    EXPECT_EQ(p.sent(), Sent{"ACH_ZOO_PENTHOUSE"});

    savedata::prepCropetMissionSave();
    EXPECT_EQ(savedata::sav.modeFlags, 1);
    EXPECT_EQ(savedata::sav.echelonFlags, 0x00030028u);
    savedata::sav.extraBullets = 3;
    // The base of 2 plus the 3 extra bullets.
    EXPECT_EQ(savedata::getMaxBullets(), 5);
}

}  // namespace
