// The music tower in the booted game: Rezid's talks by the exams passed and
// his done talk (card and app once, the music counted, the extra record for
// all 31), Gramma's two talks, the exams' intros and the way into the rhythm
// game (its harder form for a held weapon-switch key on a mastered song),
// the results by rank on the way back with the scorecard of the song played,
// the tweeter passed last bringing the player to Rezid, nothing after a quit
// or without an exam begun, the return to the ship allowed again, and the
// music collection counted as it is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/npcs/roster.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "resonarion_fixture.h"
#include "scripts/steps.h"
#include "systems/world.h"

namespace {

using test::Resonarion;
namespace rs = scripts::resonarionscripts;
namespace rg = scenes::rhythm_game;
namespace cs = systems::cutscene;
namespace player = systems::player;
using Ids = std::vector<int32_t>;

constexpr unsigned kBothPassed = 72, kRezidCard = 73, kMusicCollection = 143, kTweeterPerfect = 169;
constexpr uint8_t kFirstCassette = 68, kLastCassette = 97, kSingle = 98, kExtraMusic = 122;

class Tower : public Resonarion {
protected:
    int sent(const std::string& id) const {
        const auto all = storefront();
        return static_cast<int>(std::count(all.begin(), all.end(), id));
    }
};

// ---- Rezid inside

TEST_F(Tower, RezidPointsToTheExamsNotYetPassed) {
    struct Case {
        uint8_t flags;
        Ids first, repeat;
    };
    const Case cases[] = {
        {0, {1813, 1814, 1815, 1816, 1817, 1818}, {1816, 1817, 1818}},
        {kWooferPassed, {1813, 1814, 1815, 1816, 1819, 1820}, {1816, 1819, 1820}},
        {kTweeterPassed, {1813, 1814, 1815, 1816, 1817, 1822}, {1816, 1821, 1822}},
        {kWooferPassed | kTweeterPassed, {1813, 1814, 1815, 1816}, {1816}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.flags});
        enterAt(kHall, [&] { savedata::sav.resonarionFlags = c.flags; });
        EXPECT_EQ(run("runTalkToRezidInside"), c.first);
        for (const auto& l : said) EXPECT_EQ(l.avatar, 45);
        EXPECT_TRUE(savedata::sav.resonarionFlags & 2);
        EXPECT_EQ(run("runTalkToRezidInside"), c.repeat);
    }
}

// The done talk: his card and the app the first time, then the music found
// counted on every talk, the extra record once for all 31, the achievement
// every time.
TEST_F(Tower, RezidsDoneTalkCountsTheMusicAndGivesTheRecordForAll31) {
    struct Case {
        const char* name;
        bool talkedBefore;  // the app installed and his card given already
        int disks;          // cassettes 68 onwards held
        bool single, record;
        Ids lines;
        const char* count;  // 1828 as said
    };
    const Case cases[] = {
        {"first, nothing found", false, 0, false, false, {1823, 1824, 1825, 1826, 1827}, nullptr},
        {"later, five found", true, 5, false, false, {1826, 1828}, "You've found 5 of the 31\nsongs so far. Keep looking!\n"},
        {"the single alone", true, 0, true, false, {1826, 1828}, "You've found 1 of the 31\nsongs so far. Keep looking!\n"},
        {"all 30 disks, no single", true, 30, false, false, {1826, 1828}, "You've found 30 of the 31\nsongs so far. Keep looking!\n"},
        {"all 31", true, 30, true, false, {1826, 1829, 1830, 1831, 1832}, nullptr},
        {"all 31, record given", true, 30, true, true, {1826, 1832}, nullptr},
        {"first talk with all 31", false, 30, true, false, {1823, 1824, 1825, 1826, 1829, 1830, 1831, 1832}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kHall, [&] {
            savedata::sav.resonarionFlags = kWooferPassed | kTweeterPassed | 2;
            setQuestDone({kBothPassed});
            if (c.talkedBefore) {
                savedata::sav.appsGranted |= 1u << 5;
                savedata::setBit(savedata::sav.friendBits, 35);
                setQuestDone({kRezidCard});
            }
            if (c.disks) hold(kFirstCassette, kFirstCassette + c.disks - 1);
            if (c.single) hold(kSingle, kSingle);
            if (c.record) hold(kExtraMusic, kExtraMusic);
        });
        EXPECT_EQ(run("runTalkToRezidInside"), c.lines);
        EXPECT_TRUE(friendMade(35));
        EXPECT_TRUE(questDone(kRezidCard));
        EXPECT_TRUE(savedata::sav.appsGranted & 1u << 5);
        const bool all = c.disks == 30 && c.single;
        EXPECT_EQ(held(kExtraMusic), all || c.record);
        EXPECT_EQ(questDone(kMusicCollection), all && !c.record);
        if (c.count) {
            EXPECT_EQ(said.back().formatted, c.count);
        }
        EXPECT_EQ(sent("ACH_MINIGAME_MUSICATOR_ONLINE"), 1);
    }

    // A friend already (his card from elsewhere): no card line, the app still.
    enterAt(kHall, [] {
        savedata::sav.resonarionFlags = kWooferPassed | kTweeterPassed | 2;
        setQuestDone({kBothPassed});
        savedata::setBit(savedata::sav.friendBits, 35);
    });
    EXPECT_EQ(run("runTalkToRezidInside"), (Ids{1823, 1825, 1826, 1827}));
    EXPECT_FALSE(questDone(kRezidCard));
    EXPECT_TRUE(savedata::sav.appsGranted & 1u << 5);
}

TEST_F(Tower, GrammaOffersHerExamThenHintsAtTheHarderSong) {
    enterAt(kTweeterStand);
    EXPECT_EQ(run("runTalkToGramma"), (Ids{1839, 219}));
    for (const auto& l : said) EXPECT_EQ(l.avatar, 93);
    savedata::sav.resonarionFlags |= kTweeterPassed;
    EXPECT_EQ(run("runTalkToGramma"), (Ids{1840, 2614}));
}

// ---- the way into an exam

TEST_F(Tower, AnExamPlaysItsIntroOnceAndClosesIntoTheRhythmGame) {
    struct Case {
        const char* starter;
        int32_t point;
        uint8_t song;
        Ids intro;
    };
    const Case cases[] = {
        {"runRezid_Woofer_Before", kWooferStand, 0, {1833, 221, 1835}},
        {"runGramma_Tweeter_Before", kTweeterStand, 1, {1843, 220, 1842}},
    };
    // The script's lines, then the closing fade into the rhythm game, which
    // gives the input back.
    const auto intoTheGame = [this](const char* starter) {
        said.clear();
        start(starter);
        const Ids lines = play();
        EXPECT_FALSE(scriptRunning());
        EXPECT_GE(framesUntil([] { return drune::scenes::currentScene == &rg::RhythmGame; }, 120), 0);
        EXPECT_NE(rg::rhythmMinigameCallback, nullptr);
        EXPECT_EQ(inputLock(), 0);
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        enterAt(c.point);
        rs::state = {};
        EXPECT_EQ(intoTheGame(c.starter), c.intro);
        EXPECT_EQ(said[0].avatar, c.song == 0 ? 45 : 93);
        EXPECT_TRUE(rs::state.justPlayedRhythmMinigame);
        EXPECT_EQ(rs::state.resonarionTowerReturnPoint, c.point);
        EXPECT_EQ(rg::nextRhythmMinigameSong, c.song);

        // A second visit in the same run: straight in; in a new run a passed
        // exam says its intro without the goal.
        enterAt(c.point);
        EXPECT_EQ(intoTheGame(c.starter), Ids{});
        rs::state = {};
        enterAt(c.point, [&] { savedata::sav.resonarionFlags = kWooferPassed | kTweeterPassed; });
        EXPECT_EQ(intoTheGame(c.starter), (Ids{c.intro[0], c.intro[1]}));
    }
}

// The rhythm game's end brings the player back to the stand the exam was
// played from (a quit: nothing is judged there).
TEST_F(Tower, TheRhythmGamesEndReturnsToTheStand) {
    struct Case {
        const char* starter;
        int32_t stand;
        int32_t x;
    };
    for (const Case& c : {Case{"runRezid_Woofer_Before", kWooferStand, 1136},
                          Case{"runGramma_Tweeter_Before", kTweeterStand, 928}}) {
        SCOPED_TRACE(c.starter);
        enterAt(kHall);
        rs::state = {};
        start(c.starter);
        play();
        ASSERT_GE(framesUntil([] { return drune::scenes::currentScene == &rg::RhythmGame; }, 120), 0);
        rg::rhythmMinigameBailed = true;
        rg::rhythmMinigameCallback();
        settle();
        EXPECT_EQ(systems::world::state.currentLevelId, 36);
        EXPECT_NEAR(player::state.center.x, c.x, 8);
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(player::state.returnToShipMode, 5);
    }
}

// The weapon-switch key held on the way in turns a song mastered (a best
// of rank 5 or more) into its special form, which skips the intro; on a
// song not mastered the normal song and its intro play.
TEST_F(Tower, HoldingTheWeaponSwitchKeyPlaysTheHarderFormOfAMasteredSong) {
    struct Case {
        const char* starter;
        int32_t point;
        uint8_t song;
        int bestRank;
        bool held;
        uint8_t played;
    };
    const Case cases[] = {
        {"runRezid_Woofer_Before", kWooferStand, 0, 5, true, 3},
        {"runRezid_Woofer_Before", kWooferStand, 0, 4, true, 0},
        {"runRezid_Woofer_Before", kWooferStand, 0, 9, false, 0},
        {"runGramma_Tweeter_Before", kTweeterStand, 1, 5, true, 2},
        {"runGramma_Tweeter_Before", kTweeterStand, 1, 4, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starter << " best rank " << c.bestRank << (c.held ? " held" : ""));
        enterAt(c.point, [&] {
            savedata::sav.rhythmBestScores[c.song] = static_cast<uint32_t>(scoreOfRank(c.song, c.bestRank));
        });
        rs::state = {};
        frame(0, false, c.held ? static_cast<int>(gameinput::gkWeaponSwitch) : -1);
        said.clear();
        start(c.starter);
        EXPECT_EQ(rg::nextRhythmMinigameSong, c.played);
        play();
        EXPECT_EQ(said.empty(), c.played != c.song) << "the intro";
        EXPECT_TRUE(c.song == 0 ? rs::state.alreadyPlayedWooferToday : rs::state.alreadyPlayedTweeterToday);
    }
}

TEST(ResonarionSongs, EachSongHasItsScorecard) {
    EXPECT_EQ(rs::getMinigameBySong(0), 2);
    EXPECT_EQ(rs::getMinigameBySong(1), 3);
    EXPECT_EQ(rs::getMinigameBySong(2), 5);
    EXPECT_EQ(rs::getMinigameBySong(3), 4);
    EXPECT_EQ(rs::getMinigameBySong(4), 0);
}

// ---- the results

// A table of results by rank: below 5 fails (its line only while the exam
// is not passed), 5 to 8 passes (its line only the first time), 9 and up is
// perfect every time (Gramma's perfect: quest 169 and her card); the
// scorecard shows the song played; a pass never clears.
TEST_F(Tower, TheResultsGoByRank) {
    struct Case {
        const char* starter;
        uint8_t song;
        int rank;
        bool passedBefore;
        Ids lines;
    };
    const Case cases[] = {
        {"runRezid_Woofer_After", 0, 4, false, {1838}},
        {"runRezid_Woofer_After", 0, 4, true, {}},
        {"runRezid_Woofer_After", 0, 5, false, {1836}},
        {"runRezid_Woofer_After", 0, 8, true, {}},
        {"runRezid_Woofer_After", 0, 9, false, {1837}},
        {"runRezid_Woofer_After", 3, 13, true, {1837}},
        {"runGramma_Tweeter_After", 1, 4, false, {1847}},
        {"runGramma_Tweeter_After", 1, 4, true, {}},
        {"runGramma_Tweeter_After", 1, 5, false, {1845}},
        {"runGramma_Tweeter_After", 1, 5, true, {}},
        {"runGramma_Tweeter_After", 1, 9, false, {1846}},
        {"runGramma_Tweeter_After", 2, 9, true, {1846}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starter << " song " << int{c.song} << " rank " << c.rank
                                        << (c.passedBefore ? " passed before" : ""));
        const bool woofer = c.song == 0 || c.song == 3;
        const uint8_t bit = woofer ? kWooferPassed : kTweeterPassed;
        enterAt(woofer ? kWooferStand : kTweeterStand, [&] {
            if (c.passedBefore) savedata::sav.resonarionFlags = bit;
        });
        uint8_t shown = 0xFF;
        rs::state.justPlayedRhythmMinigame = true;
        finishSong(c.song, c.rank);
        EXPECT_EQ(run(c.starter, [&] {
                      if (cs::bools & cs::cbScorecardPopup) shown = cs::scorecardMinigame;
                  }),
                  c.lines);
        EXPECT_EQ(shown, rs::getMinigameBySong(c.song));
        EXPECT_EQ((savedata::sav.resonarionFlags & bit) != 0, c.passedBefore || c.rank >= 5);
        EXPECT_EQ(player::state.returnToShipMode, 5);
        EXPECT_FALSE(rs::state.justPlayedRhythmMinigame);
        const bool grammaPerfect = !woofer && c.rank >= 9;
        EXPECT_EQ(questDone(kTweeterPerfect), grammaPerfect);
        EXPECT_EQ(friendMade(36), grammaPerfect);
        EXPECT_FALSE(questDone(kBothPassed)) << "one exam only";
    }

    // A perfect again with Gramma a friend: the line and the quest, no card.
    enterAt(kTweeterStand, [] {
        savedata::sav.resonarionFlags = kTweeterPassed;
        savedata::setBit(savedata::sav.friendBits, 36);
    });
    rs::state.justPlayedRhythmMinigame = true;
    finishSong(1, 12);
    bool card = false;
    EXPECT_EQ(run("runGramma_Tweeter_After", [&] { card |= (cs::bools & cs::cbFriendCard) != 0; }), Ids{1846});
    EXPECT_TRUE(questDone(kTweeterPerfect));
    EXPECT_FALSE(card);
}

// Nothing happens at the stands after a quit, or when no exam was begun in
// this run of the game (the module's state is not saved); the return to the
// ship is barred all the same until an allowing trigger.
TEST_F(Tower, NothingIsJudgedAfterAQuitOrWithoutAnExam) {
    for (const char* starter : {"runRezid_Woofer_After", "runGramma_Tweeter_After"}) {
        for (const bool bailed : {true, false}) {
            SCOPED_TRACE(testing::Message() << starter << (bailed ? " after a quit" : " without an exam"));
            enterAt(kHall);
            finishSong(0, 9);
            rs::state.justPlayedRhythmMinigame = bailed;
            rg::rhythmMinigameBailed = bailed;
            player::state.returnToShipMode = 0;
            start(starter);
            EXPECT_FALSE(scriptRunning());
            EXPECT_TRUE(said.empty());
            EXPECT_EQ(inputLock(), 0);
            EXPECT_EQ(player::state.returnToShipMode, 5);
            EXPECT_EQ(savedata::sav.resonarionFlags & (kWooferPassed | kTweeterPassed), 0);
        }
    }
    start("runallowReturnToShip");
    EXPECT_EQ(player::state.returnToShipMode, 0);
}

// Both exams passed: the woofer last leaves the player at the woofer stand
// for the done talk; the tweeter last brings him down beside Rezid first.
TEST_F(Tower, TheSecondExamPassedLeadsIntoTheDoneTalk) {
    struct Case {
        const char* starter;
        int32_t stand;
        uint8_t song, passedBefore;
        Ids lines;
        bool moved;
    };
    const Case cases[] = {
        {"runRezid_Woofer_After", kWooferStand, 0, kTweeterPassed, {1836, 1823, 1824, 1825, 1826, 1827}, false},
        {"runGramma_Tweeter_After", kTweeterStand, 1, kWooferPassed, {1845, 1823, 1824, 1825, 1826, 1827}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        enterAt(c.stand, [&] { savedata::sav.resonarionFlags = c.passedBefore; });
        const int32_t xBefore = player::state.center.x;
        rs::state.justPlayedRhythmMinigame = true;
        finishSong(c.song, 6);
        EXPECT_EQ(run(c.starter), c.lines);
        EXPECT_TRUE(questDone(kBothPassed));
        EXPECT_TRUE(questActive(kRezidCard));
        EXPECT_TRUE(friendMade(35));
        EXPECT_EQ(sent("ACH_MINIGAME_MUSICATOR_ONLINE"), 1);
        if (c.moved) {
            EXPECT_EQ(player::state.center.x, 1051);
            EXPECT_FALSE(player::state.hflip) << "facing Rezid";
        } else {
            EXPECT_NEAR(player::state.center.x, xBefore, 2);
        }
    }
}

// ---- the music collection

TEST_F(Tower, TheCollectionIsCompleteWithAll30DisksAndTheSingle) {
    struct Case {
        const char* name;
        int disks;
        bool single;
        bool complete;
    };
    const Case cases[] = {
        {"30 disks and the single", 30, true, true},
        {"30 disks alone", 30, false, false},
        {"29 disks and the single", 29, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kHall, [&] {
            hold(kFirstCassette, kFirstCassette + c.disks - 1);
            if (c.single) hold(kSingle, kSingle);
        });
        rs::onCasetteDiskObtained();
        EXPECT_EQ(questActive(kMusicCollection), c.complete);
    }
    static_assert(kLastCassette - kFirstCassette + 1 == 30);
}

}  // namespace
