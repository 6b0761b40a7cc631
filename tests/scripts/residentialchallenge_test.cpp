// The arcade's challenge, NuYu, Perchi, the shoes and Tamsk in the booted
// game: Fennor's talks, a trip through the cabinet into the shooter and back
// with his card judged by the saved best (and nothing for a walk through
// the cabinet's trigger), NuYu's wish for a gem, the blast that frees the
// shoe shop for good (with and without flashing, and without NuYu), the new
// colours, Perchi's thanks, the shoes and Tamsk's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actors/npcs/partyhat.h"
#include "actors/npcs/storylooks.h"
#include "actors/shardrock/shardrock.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/lilac_force_title.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace {

namespace er = scripts::echelonresidentialscripts;
namespace npcs = actors::npcs;
namespace cam = drune::systems::camera;
namespace title = scenes::lilac_force_title;
using systems::actors::Actor;
using test::StoryTest;

constexpr int32_t kCabinet = 168, kGamesHall = 170, kThirdStorey = 175, kMiddleStreet = 160;
constexpr uint8_t kFennorCard = 51, kTamskCard = 52, kNuyuCard = 55, kPerchiCard = 56;
constexpr uint32_t kRankSScore = 100000, kRankAPlusScore = 99999;
constexpr uint8_t kGem = 111;

class Challenge : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        er::state = {};
    }
    static void befriend(uint8_t card) { savedata::setBit(savedata::sav.friendBits, card); }
    static int alive(const systems::actors::ActorImpl* kind) {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
        return n;
    }
    // The hero in front of NuYu's boutique, the shoe shop's rocks in reach.
    void nearNuyu() {
        const auto& b = systems::player::state.body;
        scripts::steps::placePlayer(432, (b.y >> 8) + b.h);
        for (int i = 0; i < 10; ++i) frame();
        systems::spawners::fullUpdate();
    }
    static constexpr uint16_t kWithThePicker = kCardsAndItems | systems::cutscene::cbPalettePicker;
    // Starts the script and confirms its lines, cards and the palette picker.
    Ids runWithPicker(const char* starter, const std::function<void()>& eachFrame = {}) {
        said.clear();
        start(starter);
        confirmLines(9000, eachFrame, kWithThePicker);
        EXPECT_FALSE(scriptRunning()) << starter;
        EXPECT_EQ(inputLock(), 0) << starter;
        return ids();
    }
};

TEST_F(Challenge, FennorExplainsRemindsAndAfterHisCardChats) {
    struct Case {
        bool friendAlready, spokenBefore;
        Ids ids;
    };
    const Case cases[] = {
        {false, false, range(2326, 2330)},
        {false, true, {2331, 2332}},
        {true, false, {}},  // one of the after-talk pairs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.friendAlready << c.spokenBefore);
        enterLevelPoint(kGamesHall, [&c] {
            if (c.friendAlready) befriend(kFennorCard);
        });
        er::state = {};
        er::state.alreadySpokenToFennor = c.spokenBefore;
        const Ids said = run("runTalkToFennor");
        if (c.friendAlready) {
            ASSERT_EQ(said.size(), 2u);
            EXPECT_TRUE(said[0] == 2336 || said[0] == 2338 || said[0] == 2340) << said[0];
            EXPECT_EQ(said[1], said[0] + 1);
        } else {
            EXPECT_EQ(said, c.ids);
        }
        EXPECT_EQ(avatars(), std::vector<uint8_t>(said.size(), 80));
        EXPECT_EQ(er::state.alreadySpokenToFennor, c.spokenBefore || !c.friendAlready);
        EXPECT_TRUE(questActive(94));
        EXPECT_TRUE(questDone(179));
        EXPECT_EQ(friendMade(kFennorCard), c.friendAlready) << "no card from a talk";
    }
}

// A best of rank S reached before Fennor was ever talked to: the cabinet's
// challenge, the closing circle into the shooter with the hats kept, its way
// out back to the cabinet, and his card there.
TEST_F(Challenge, ATripThroughTheCabinetWithAnSBestEarnsFennorsCard) {
    enterLevelPoint(kCabinet, [] { savedata::sav.dozidOzivoBestScore = kRankSScore; });
    EXPECT_FALSE(scriptRunning()) << "arriving without a game judges nothing";
    npcs::interactedHats = 0b101;
    said.clear();
    start("runStartDozidOzivo");
    EXPECT_TRUE(npcs::skipHatReset);
    ASSERT_GE(framesUntil([this] {
                  if (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance && !revealing()) confirm();
                  return drune::scenes::currentScene == &title::DozidOzivoTitle;
              }, 600), 0);
    EXPECT_EQ(ids(), (Ids{2329, 2330}));
    EXPECT_FALSE(er::state.alreadySpokenToFennor) << "the word at the cabinet is not his first talk";
    EXPECT_EQ(inputLock(), 0);
    ASSERT_NE(title::dozidOzivoExitCallback, nullptr);

    said.clear();
    title::dozidOzivoExitCallback();
    EXPECT_TRUE(er::state.returningFromDozidOzivo);
    EXPECT_TRUE(holdKeys(-1, [] { return friendMade(kFennorCard) && !scriptRunning() && inputLock() == 0; }, 2000));
    EXPECT_EQ(ids(), (Ids{2333, 2334, 2335}));
    EXPECT_TRUE(questDone(94));
    EXPECT_FALSE(er::state.returningFromDozidOzivo);
    EXPECT_EQ(npcs::interactedHats, 0b101) << "the hats searched are kept over the trip";
    EXPECT_FALSE(npcs::skipHatReset);
}

// While another transition holds the screen the cabinet cannot close its
// circle: the hero is not left without his controls.
TEST_F(Challenge, TheCabinetDuringAnotherTransitionGivesTheControlsBack) {
    enterLevelPoint(kCabinet, [] { befriend(kFennorCard); });
    title::dozidOzivoExitCallback = nullptr;
    drune::systems::transition::closingFade(64, nullptr);
    run("runStartDozidOzivo");
    EXPECT_TRUE(host.loggedContaining("the cabinet is not entered"));
    EXPECT_FALSE(npcs::skipHatReset);
    EXPECT_EQ(title::dozidOzivoExitCallback, nullptr) << "no way out set up for a trip not taken";
}

// Only a return from the shooter counts, and only a best of rank S.
TEST_F(Challenge, TheCabinetsTriggerJudgesOnlyAReturnWithAnSBest) {
    struct Case {
        bool returning;
        uint32_t best;
        bool friendAlready, card;
    };
    const Case cases[] = {
        {false, kRankSScore, false, false},
        {true, kRankAPlusScore, false, false},
        {true, kRankSScore, false, true},
        {true, kRankSScore, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.returning << " " << c.best << " " << c.friendAlready);
        said.clear();
        er::state = {};
        er::state.returningFromDozidOzivo = c.returning;
        enterLevelPoint(kCabinet, [&c] {
            savedata::sav.dozidOzivoBestScore = c.best;
            if (c.friendAlready) befriend(kFennorCard);
        });
        EXPECT_TRUE(settleScripts());
        EXPECT_EQ(ids(), c.card ? (Ids{2333, 2334, 2335}) : Ids{});
        EXPECT_EQ(questDone(94), c.card);
        EXPECT_EQ(friendMade(kFennorCard), c.card || c.friendAlready);
        EXPECT_FALSE(er::state.returningFromDozidOzivo);
    }
}

TEST_F(Challenge, WithoutAGemNuyuAsksForOneEveryTime) {
    enterLevelPoint(kThirdStorey);
    for (int talk = 0; talk < 2; ++talk) {
        EXPECT_EQ(run("runTalkToNuyu"), range(2314, 2317));
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{67, 1, 67, 1}));
    }
    EXPECT_TRUE(questActive(75));
    EXPECT_TRUE(questDone(183));
    EXPECT_TRUE(savedata::sav.echelonFlags & 1u << 14);
    EXPECT_FALSE(questDone(77));
    EXPECT_FALSE(friendMade(kNuyuCard));
}

// The gem overheats NuYu: it blows up, the shoe shop's rocks are blasted
// for good, NuYu shines again, gives its card and the new colours. With
// flashing off the fade is a softer white and the backdrop does not flash;
// the shakes and the hit-stops stay.
TEST_F(Challenge, TheGemBlowsNuyuUpAndFreesTheShoeShopForGood) {
    for (const bool flashing : {true, false}) {
        SCOPED_TRACE(flashing);
        enterLevelPoint(kThirdStorey, [flashing] {
            savedata::setBit(savedata::sav.pickupHave, kGem);
            savedata::opts.flashing = flashing;
        });
        nearNuyu();
        ASSERT_EQ(alive(&actors::shardrock::HardrockImpl), 7);
        ASSERT_EQ(alive(&npcs::NuyuImpl), 1);
        const int64_t rockCellX = 288 >> 4, rockCellY = 1040 >> 4;
        const auto rockCell = systems::world::cellAt(rockCellX, rockCellY);
        bool flashed = false, froze = false;
        int32_t biggestShake = 0;
        std::optional<uint16_t> whiteOut;  // the colour of the first full fade
        const Ids said = runWithPicker("runTalkToNuyu", [&] {
            flashed |= cam::state.isFlashing;
            froze |= cam::state.freezeTimer > 0;
            biggestShake = std::max(biggestShake, cam::state.shakeAmount);
            if (drune::systems::fader::fadeValue == 256 && !whiteOut) whiteOut = drune::systems::fader::fadeColor;
        });
        EXPECT_EQ(said, (Ids{2314, 2315, 2316, 2318, 2319, 2320, 2321, 2322, 2323, 2325}));
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{67, 1, 67, 1, 67, 1, 66, 66, 66, 66}));
        EXPECT_EQ(flashed, flashing);
        EXPECT_TRUE(froze);
        EXPECT_GE(biggestShake, 2000);
        EXPECT_EQ(whiteOut, flashing ? 0x7FFF : 0x7FFB);
        EXPECT_TRUE(savedata::testBit(savedata::sav.pickupUsed, kGem));
        EXPECT_TRUE(questDone(77));
        EXPECT_TRUE(friendMade(kNuyuCard));
        EXPECT_EQ(alive(&actors::shardrock::HardrockImpl), 0);
        EXPECT_NE(systems::world::cellAt(rockCellX, rockCellY), rockCell) << "the rock's cells given back";
        const auto sent = storefront();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "ACH_MISC_CHANGEOUTFIT"), 1);

        // Back in the mall later: the rocks stay gone; NuYu changes colours.
        enterLevelPoint(kThirdStorey, [] {
            setQuestDone({77});
            befriend(kNuyuCard);
        });
        nearNuyu();
        EXPECT_EQ(alive(&actors::shardrock::HardrockImpl), 0);
        EXPECT_EQ(runWithPicker("runTalkToNuyu"), (Ids{2324, 2325}));
    }
}

// Without NuYu's actor its own show is skipped and the story goes on.
TEST_F(Challenge, WithoutNuyuTheGemIsStillUsedAndTheRocksBlasted) {
    enterLevelPoint(kMiddleStreet, [] { savedata::setBit(savedata::sav.pickupHave, kGem); });
    ASSERT_EQ(alive(&npcs::NuyuImpl), 0);
    runWithPicker("runTalkToNuyu");
    EXPECT_TRUE(host.loggedContaining("NuYu is not here"));
    EXPECT_TRUE(savedata::testBit(savedata::sav.pickupUsed, kGem));
    EXPECT_TRUE(questDone(77));
    EXPECT_TRUE(friendMade(kNuyuCard));
}

TEST_F(Challenge, PerchiThanksOnceAndTamskKeepsHisRules) {
    struct Case {
        const char* starter;
        int32_t point;
        uint8_t card;
        bool friendAlready;
        Ids ids;
        std::vector<uint8_t> avatars;
        unsigned talkedTo;
    };
    const Case cases[] = {
        {"runTalkToPerchi", kThirdStorey, kPerchiCard, false, {2368, 2369}, {96, 96}, 184},
        {"runTalkToPerchi", kThirdStorey, kPerchiCard, true, {2370}, {96}, 184},
        {"runTalkToTamsk", kMiddleStreet, kTamskCard, false, range(2422, 2427), {1, 85, 85, 85, 85, 85}, 180},
        {"runTalkToTamsk", kMiddleStreet, kTamskCard, true, {2428, 2429, 2430, 2432, 2431}, {85, 85, 85, 1, 85}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starter << c.friendAlready);
        enterLevelPoint(c.point, [&c] {
            setQuestDone({77});
            if (c.friendAlready) befriend(c.card);
        });
        EXPECT_EQ(run(c.starter), c.ids);
        EXPECT_EQ(avatars(), c.avatars);
        EXPECT_TRUE(friendMade(c.card));
        EXPECT_TRUE(questDone(c.talkedTo));
    }
}

// The shoes: a remark, and the thought of Harpon only once he wished for them.
TEST_F(Challenge, TheShoesRemindTheHeroOfHarponOnlyAfterHisWish) {
    for (const bool wished : {false, true}) {
        SCOPED_TRACE(wished);
        enterLevelPoint(kThirdStorey, [wished] {
            if (wished) savedata::setBit(savedata::sav.questActive, 95);
        });
        said.clear();
        savedata::setBit(savedata::sav.pickupHave, pickups::pkShoes);
        pickups::collect(pickups::pkShoes);
        confirmLines();
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(ids(), wished ? (Ids{2371, 2372}) : (Ids{2371}));
        EXPECT_TRUE(questDone(95));
        EXPECT_EQ(questActive(96), wished);
    }
}

}  // namespace
