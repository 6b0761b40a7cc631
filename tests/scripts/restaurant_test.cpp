// The Burgerdog in the booted game: the Landlord's deal by the shards held
// and its pay back, the shards flying between him and the hero, the way
// into the kitchen (the endless level for a held weapon-switch key once the
// normal level ranks A), the scorecard and his verdict after a game, his
// share by rank, nothing judged after a quit, and Pellow's meeting, wait and
// reviews by the normal level's best.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actors/npcs/roster.h"
#include "actors/shard/shard.h"
#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "gameinput.h"
#include "minigames/general/minigame_rank_tools.h"
#include "savedata.h"
#include "scenes/burger_game.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/confetti.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace er = scripts::echelonresidentialscripts;
namespace bg = scenes::burger_game;
namespace ranks = minigames::general::minigame_rank_tools;
namespace cs = systems::cutscene;
using systems::actors::Actor;
using systems::actors::ActorRef;
using test::StoryTest;

constexpr int32_t kKitchenDoor = 154, kRoofs = 163;
constexpr int kResidential = 12;
constexpr unsigned kOpen = 91, kPaidBack = 93, kDeal = 93;
constexpr uint8_t kLandlordCard = 48, kPellowCard = 49;
constexpr uint32_t kPellowMet = 1u << 11, kPellowReviewedOpen = 1u << 12;

// The lowest score of a burger level with that rank.
int32_t scoreOfRank(uint8_t level, int rank) {
    int32_t low = 0, high = 1 << 30;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (ranks::burgerGameRankIndex(level, mid) >= rank)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

class Restaurant : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        er::state = {};
    }
    // By the kitchen door with the Landlord and Pellow about.
    void atTheKitchen(const std::function<void()>& prepare = {}) {
        enterLevelPoint(kKitchenDoor, prepare);
        er::state = {};
        said.clear();
    }
    static void open(bool paidBack = false) {
        savedata::setBit(savedata::sav.questDone, kOpen);
        savedata::setBit(savedata::sav.questActive, kDeal);
        if (paidBack) savedata::setBit(savedata::sav.questDone, kPaidBack);
    }
    static void bestOfRank(int rank) {
        savedata::sav.burgerBestScores[0] = static_cast<uint32_t>(scoreOfRank(0, rank));
        savedata::sav.burgerLevelsPlayed |= 1;
    }
    // What the kitchen leaves behind after a game played to its end.
    static void finishGame(uint8_t level, int rank) {
        er::state.justPlayedBurgerMinigame = true;
        bg::nextBurgerMinigameLevel = level;
        bg::burgerMinigameLastScore = scoreOfRank(level, rank);
        bg::burgerMinigameLastScoreWasHighScore = false;
        bg::burgerMinigameBailed = false;
    }
    // The script played to its end with every line and popup (the
    // scorecard too) confirmed; `eachFrame` runs after every step.
    Ids play(const char* starter, const std::function<void()>& eachFrame = {}) {
        said.clear();
        start(starter);
        confirmLines(12000, eachFrame, cs::kPopupMask);
        EXPECT_FALSE(scriptRunning()) << starter;
        EXPECT_EQ(inputLock(), 0) << starter;
        return ids();
    }

    // The shards of a payment as they fly: the pieces seen and the changes
    // of the balance, frame by frame.
    struct Flight {
        std::vector<ActorRef> pieces;
        std::vector<uint32_t> changes;
        uint32_t last = 0;
        void watch() {
            for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
                if (a->impl != &actors::shard::DepositedShardImpl) continue;
                const ActorRef ref(a);
                if (std::find(pieces.begin(), pieces.end(), ref) == pieces.end()) pieces.push_back(ref);
            }
            const uint32_t now = savedata::sav.shards;
            if (now != last) changes.push_back(now > last ? now - last : last - now);
            last = now;
        }
    };
};

// ---- the deal

// Half the shards buy the lease; he pays back twice that, but never less
// than 1000. The pieces carry 6 shards up to 174, a 25th of the amount
// above, 25 at most; what they do not carry changes hands at once.
TEST_F(Restaurant, TheDealTakesHalfTheShardsAndPaysBackTwiceTheInvestment) {
    struct Case {
        uint32_t shards, paid, investment;
        size_t pieces;
        uint32_t each;
    };
    const Case cases[] = {
        {2000, 1000, 1000, 25, 40},
        {600, 300, 500, 25, 12},
        {348, 174, 500, 25, 6},
        {0, 0, 500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shards);
        atTheKitchen([&c] { savedata::sav.shards = c.shards; });
        Flight deal{.last = c.shards};
        EXPECT_EQ(play("runTalkToLandlord", [&deal] { deal.watch(); }),
                  join({range(2342, 2351), range(2352, 2353)}));
        EXPECT_EQ(avatars()[4], 1) << "Deduver";
        EXPECT_EQ(savedata::sav.shards, c.shards - c.paid);
        EXPECT_EQ(savedata::sav.landlordFee, c.investment);
        EXPECT_EQ(deal.pieces.size(), c.pieces);
        // Each piece lands with its own share; the rest goes with the last.
        ASSERT_GE(deal.changes.size(), c.pieces);
        for (size_t i = 0; i + 1 < c.pieces; ++i) EXPECT_EQ(deal.changes[i], c.each) << i;
        uint32_t total = 0;
        for (const uint32_t n : deal.changes) total += n;
        EXPECT_EQ(total, c.paid);
        EXPECT_TRUE(questDone(kOpen));
        EXPECT_TRUE(questActive(kDeal));
        EXPECT_TRUE(questDone(176));
        EXPECT_FALSE(cs::scriptInProgress());
        EXPECT_EQ(systems::world::state.currentLevelId, kResidential);

        // The first A pays the investment back twice, with his card.
        const uint32_t before = savedata::sav.shards;
        bestOfRank(9);
        finishGame(0, 9);
        EXPECT_EQ(play("runTalkToLandlord"), (Ids{2357, 2358, 2359, 2360, 2361}));
        EXPECT_NE(said[1].formatted.find(std::to_string(2 * c.investment)), std::string::npos) << said[1].formatted;
        EXPECT_EQ(savedata::sav.shards, before + 2 * c.investment);
        EXPECT_TRUE(questDone(kPaidBack));
        EXPECT_TRUE(friendMade(kLandlordCard));
    }
}

// The shop front shows its done-up tiles once the place is open.
TEST_F(Restaurant, TheOpeningLeavesTheShopDoneUp) {
    atTheKitchen([] { savedata::sav.shards = 40; });
    play("runLandlord_Before");
    const auto* tiles = drune::systems::animtiles::findAnimTileState(2);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->frame, 1);
    EXPECT_EQ(systems::confetti::confettiSys, nullptr) << "the confetti put away";
}

// Away from the Landlord (up on the roofs) the talk skips its walk-up and
// the pay back still changes hands, at once and without flying shards.
TEST_F(Restaurant, APaymentWithoutTheLandlordSettlesAtOnce) {
    enterLevelPoint(kRoofs, [] {
        open(false);
        savedata::sav.shards = 500;
        savedata::sav.landlordFee = 300;
    });
    ASSERT_EQ(scripts::steps::firstOfKind(&actors::npcs::LandlordImpl), nullptr);
    bestOfRank(10);
    finishGame(0, 10);
    Flight pay{.last = 500};
    EXPECT_EQ(play("runTalkToLandlord", [&pay] { pay.watch(); }), (Ids{2357, 2358, 2359, 2360, 2361}));
    EXPECT_EQ(savedata::sav.shards, 1100u);
    EXPECT_EQ(pay.pieces.size(), 0u);
    EXPECT_TRUE(questDone(kPaidBack));
}

// ---- the verdicts

// Before the pay back: below A a bad verdict keeps the investment. After
// it: a finished game pays a share by its rank (the level just played,
// endless included), D+ or below the short bad verdict; with no game
// finished he judges the best and pays nothing.
TEST_F(Restaurant, TheLandlordJudgesTheGameJustPlayedAndPaysHisShare) {
    struct Case {
        bool paidBack, finished;
        uint8_t level;
        int rank;
        Ids lines;
        uint32_t pay;
    };
    const Case cases[] = {
        {false, true, 0, 8, range(2354, 2356), 0},
        {false, false, 0, 3, range(2354, 2356), 0},
        {true, true, 0, 4, {2354, 2356}, 0},
        {true, true, 0, 5, {2362, 2363}, 50},
        {true, true, 0, 7, {2362, 2363}, 50},
        {true, true, 0, 9, {2362, 2363}, 100},
        {true, true, 0, 11, {2362, 2363}, 200},
        {true, true, 0, 13, {2362, 2363}, 500},
        {true, true, 2, 12, {2362, 2363}, 200},
        {true, false, 0, 13, {2362, 2364}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.paidBack ? "paid back" : "owing") << " level " << int{c.level}
                                        << " rank " << c.rank << (c.finished ? "" : " (the best)"));
        atTheKitchen([&c] {
            open(c.paidBack);
            savedata::sav.shards = 100;
            savedata::sav.landlordFee = 1000;
        });
        bestOfRank(c.finished ? 6 : c.rank);
        if (c.finished) finishGame(c.level, c.rank);
        EXPECT_EQ(play("runTalkToLandlord"), c.lines);
        EXPECT_EQ(savedata::sav.shards, 100 + c.pay);
        EXPECT_EQ(questDone(kPaidBack), c.paidBack);
    }
    EXPECT_EQ(er::landlordShare(4), 0u);
    EXPECT_EQ(er::landlordShare(10), 100u);
    EXPECT_EQ(er::landlordShare(12), 200u);
}

TEST_F(Restaurant, AnOpenKitchenNeverScoredAsksForAGame) {
    atTheKitchen([] { open(); });
    EXPECT_EQ(play("runTalkToLandlord"), (Ids{2352, 2353}));
}

// After a game: the hero faces the Landlord, the scorecard of the level
// played, then the verdict; a quit judges nothing and leaves the game to be
// judged by the best until one is finished.
TEST_F(Restaurant, TheScorecardComesBeforeTheVerdictAndAQuitJudgesNothing) {
    for (const uint8_t level : {uint8_t{0}, uint8_t{2}}) {
        SCOPED_TRACE(int{level});
        atTheKitchen([] {
            open(true);
            savedata::sav.shards = 0;
        });
        bestOfRank(6);
        finishGame(level, 11);
        systems::player::state.returnToShipMode = 0;
        int shown = -1;
        bool beforeTheVerdict = false;
        EXPECT_EQ(play("runBurgerGame_After",
                       [&] {
                           if (cs::bools & cs::cbScorecardPopup) {
                               shown = cs::scorecardMinigame;
                               beforeTheVerdict = said.empty();
                           }
                       }),
                  (Ids{2362, 2363}));
        EXPECT_EQ(shown, level == 2 ? ranks::mkBurgerdogEndless : ranks::mkBurgerdog);
        EXPECT_TRUE(beforeTheVerdict);
        EXPECT_TRUE(systems::player::state.hflip);
        EXPECT_EQ(savedata::sav.shards, 200u);
        EXPECT_FALSE(er::state.justPlayedBurgerMinigame);
        EXPECT_EQ(systems::player::state.returnToShipMode, 5);
    }

    // A quit: nothing at the door; the Landlord then judges the best, no pay.
    atTheKitchen([] { open(true); });
    bestOfRank(13);
    finishGame(0, 13);
    bg::burgerMinigameBailed = true;
    systems::player::state.returnToShipMode = 0;
    start("runBurgerGame_After");
    EXPECT_FALSE(scriptRunning());
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(systems::player::state.returnToShipMode, 5);
    EXPECT_TRUE(er::state.justPlayedBurgerMinigame);
    const uint32_t before = savedata::sav.shards;
    EXPECT_EQ(play("runTalkToLandlord"), (Ids{2362, 2364}));
    EXPECT_EQ(savedata::sav.shards, before);
}

// ---- the kitchen

// The weapon-switch key held at the kitchen starts the endless level once
// the normal level's best ranks A, without the instructions; otherwise the
// normal level, with them the first time in the run.
TEST_F(Restaurant, TheSpecialKeyOpensTheEndlessLevelFromRankA) {
    struct Case {
        int best;
        bool held;
        uint8_t level;
        Ids lines;
    };
    const Case cases[] = {
        {8, true, 0, {2365, 218, 2367}},
        {9, true, 2, {}},
        {13, true, 2, {}},
        {9, false, 0, {2365, 218, 2367}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best << (c.held ? " held" : ""));
        atTheKitchen([] { open(); });
        bestOfRank(c.best);
        EXPECT_EQ(er::endlessModeUnlocked(), c.best >= 9);
        frame(0, false, c.held ? static_cast<int>(gameinput::gkWeaponSwitch) : -1);
        said.clear();
        start("runBurgerGame_Before");
        EXPECT_EQ(bg::nextBurgerMinigameLevel, c.level);
        confirmLines();
        EXPECT_EQ(ids(), c.lines);
        EXPECT_TRUE(er::state.alreadyPlayedBurgerGameToday);
        EXPECT_TRUE(er::state.justPlayedBurgerMinigame);
        EXPECT_GE(framesUntil([] { return drune::scenes::currentScene == &bg::BurgerGame; }, 120), 0);
        EXPECT_EQ(inputLock(), 0);
        EXPECT_NE(bg::burgerMinigameCallback, nullptr);
    }
}

// A game played through: in by the kitchen, out at its door, where the
// trigger shows the scorecard and the Landlord judges; a second visit in
// the same run goes straight in.
TEST_F(Restaurant, AGameInTheKitchenEndsAtTheDoorWithTheVerdict) {
    atTheKitchen([] {
        open(true);
        savedata::sav.shards = 0;
    });
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first visit" : "second visit");
        said.clear();
        start("runBurgerGame_Before");
        confirmLines();
        EXPECT_EQ(ids(), first ? (Ids{2365, 218, 2367}) : Ids{});
        ASSERT_GE(framesUntil([] { return drune::scenes::currentScene == &bg::BurgerGame; }, 120), 0);
        // The kitchen's end: a finished game of rank S on the normal level.
        bg::burgerMinigameLastScore = scoreOfRank(0, 11);
        bg::burgerMinigameBailed = false;
        savedata::sav.burgerBestScores[0] = static_cast<uint32_t>(bg::burgerMinigameLastScore);
        savedata::sav.burgerLevelsPlayed |= 1;
        said.clear();
        const uint32_t before = savedata::sav.shards;
        bg::burgerMinigameCallback();
        EXPECT_TRUE(holdKeys(-1, [before] { return !scriptRunning() && savedata::sav.shards == before + 200; }, 3000,
                             cs::kPopupMask));
        EXPECT_EQ(ids(), (Ids{2362, 2363}));
        EXPECT_EQ(systems::world::state.currentLevelId, kResidential);
        EXPECT_EQ(inputLock(), 0);
        EXPECT_FALSE(er::state.justPlayedBurgerMinigame);
    }
}

// ---- Pellow

// Met, then waiting while the place is shut; once open the first review's
// lines come before the rating, which goes by the normal level's best
// (never the endless one's): bad while owing, almost once paid back, good
// from S with his card once and the hint.
TEST_F(Restaurant, PellowRatesByTheNormalLevelsBest) {
    struct Case {
        const char* name;
        bool open, met, reviewed, paidBack, friendAlready;
        int best;  // -1: never scored
        Ids lines;
        const char* label;
    };
    const Case cases[] = {
        {"first meeting", false, false, false, false, false, -1, range(2373, 2376), nullptr},
        {"waiting", false, true, false, false, false, -1, {2377, 2378}, nullptr},
        {"first review, unplayed", true, true, false, false, false, -1, {2379, 2380, 2381, 2382}, nullptr},
        {"first review, rated", true, false, false, false, false, 7, {2379, 2380, 2381, 2383, 2384, 2385}, "B"},
        {"bad", true, true, true, false, false, 10, {2383, 2384, 2385}, "A+"},
        {"almost", true, true, true, true, false, 10, {2383, 2386, 2387}, "A+"},
        {"good", true, true, true, false, false, 11, {2383, 2388, 2389, 2390, 2391, 2614}, "S"},
        {"good, a friend", true, true, true, true, true, 13, {2383, 2388, 2389, 2391, 2614}, "MAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atTheKitchen([&c] {
            if (c.open) open(c.paidBack);
            if (c.met) savedata::sav.echelonFlags |= kPellowMet;
            if (c.reviewed) savedata::sav.echelonFlags |= kPellowReviewedOpen;
            if (c.friendAlready) savedata::setBit(savedata::sav.friendBits, kPellowCard);
            // The endless level's best never counts.
            savedata::sav.burgerBestScores[2] = static_cast<uint32_t>(scoreOfRank(2, 13));
            savedata::sav.burgerLevelsPlayed |= 4;
        });
        if (c.best >= 0) bestOfRank(c.best);
        EXPECT_EQ(play("runTalkToPellow"), c.lines);
        if (c.label) {
            const auto rating = std::find_if(said.begin(), said.end(), [](const Line& l) { return l.text == 2383; });
            ASSERT_NE(rating, said.end());
            EXPECT_NE(rating->formatted.find(c.label), std::string::npos) << rating->formatted;
        }
        if (std::find(c.lines.begin(), c.lines.end(), 2385) != c.lines.end()) {
            EXPECT_EQ(avatars().back(), 2) << "crying";
        }
        EXPECT_EQ((savedata::sav.echelonFlags & kPellowMet) != 0, c.met || !c.open);
        EXPECT_EQ(questActive(91), !c.open && c.met);
        EXPECT_EQ(questDone(177), c.open && !c.reviewed);
        EXPECT_EQ(questActive(92), c.open && !c.reviewed);
        EXPECT_EQ(questDone(92), c.best >= 11);
        EXPECT_EQ(friendMade(kPellowCard), c.best >= 11 || c.friendAlready);
    }
}

}  // namespace
