// The fishing scene in the booted game on the fake host: reached from the
// map's switch, Yamo's introduction (the whole meeting on a first visit, a
// single grumble later), the payout of a known and a new kind of every
// value, the finale thresholds by difficulty, the even tug, the edges of
// the pier, the save written only when a card is dismissed, the empty hook
// and the junk reeled in, leaving by the exit keys; Yamo's comment by the
// number of kinds, her card at twelve and the storefront reports.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/fishing_game.h"
#include "scenes/navigator.h"
#include "story_test.h"
#include "systems/overlay.h"
#include "textids.h"

namespace {

namespace fishing = minigames::fishinggame;
namespace scene = scenes::fishing_game;
namespace ff = fishing::fishing_fish;
using fishing::game;

// Pixels to 24.8 fixed point: px(173) is 44288, and one unit is 1/256 of a pixel.
constexpr int32_t px(int32_t p) { return p * 256; }
constexpr uint8_t kYamo = 36;

// Fixture that boots the game and offers two ways to drive it: whole frames through the story
// harness, or single scene updates through step(), which keep the arithmetic of one frame exact.
// Tests reach states directly by putting a fish on the hook and calling setState, instead of
// playing up to them.
class FishingGame : public test::StoryTest {
protected:
    // A new game, the save record changed by `prepare`, the fishing game
    // shown and its introduction confirmed.
    void visit(const std::function<void()>& prepare = {}) {
        savedata::activeSavFileIndex = 0;
        savedata::reset(false);
        // Runs after the reset, which would wipe its changes, and before the scene opens, so the
        // introduction already sees them.
        if (prepare) prepare();
        goToFishingGame();
        // framesUntil gives a negative number when its condition is not met in time, hence the
        // check against 0.
        ASSERT_GE(framesUntil([] { return drune::scenes::currentScene == &scene::FishingGame; }), 0);
        ASSERT_GE(framesUntil([] { return scriptRunning() && (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance); }), 0);
        confirmLines();
        // `game` is tested first because it is a pointer that can be null while the scene is not
        // set up.
        ASSERT_GE(framesUntil([] { return game && game->state == fishing::fgReady; }), 0);
        // Lines, file writes and storefront reports of the introduction are dropped, so a test
        // finds just what it caused itself.
        said.clear();
        host.writes.clear();
        host.storefront.clear();
    }
    fishing::FishingGameRecord& g() { return *game; }
    // The fish at list index 0 made a fish of `kind`, on the hook.
    fishing::Fish& hooked(fishing::FishKind kind) {
        fishing::Fish& f = g().fish[0];
        // The fish that held the slot is destroyed before initFish builds the new one in its
        // place. The list needs at least one fish for this.
        ff::destroy(&f);
        ff::initFish(kind, &f);
        // The index and the flag go together: the hook holds a fish by its place in the list.
        g().hook.fishIndex = 0;
        g().hook.hasFish = 1;
        return f;
    }
    // One run of the scene's update, no key held.
    void step() {
        // Both the previous and the current keys are cleared, so the update sees neither a held
        // key nor a fresh press.
        gameinput::controls[0].keysBefore = gameinput::controls[0].keysNow = 0;
        scene::FishingGame.update();
    }
    int saves() const {
        int n = 0;
        // Each write whose text names the save file adds one.
        for (const std::string& w : host.writes) n += w.find("wendle.sav") != std::string::npos;
        return n;
    }
};

TEST_F(FishingGame, TheFirstVisitPlaysTheWholeMeetingALaterOneASingleLine) {
    // The steps of visit() are written out here because visit() throws away the spoken lines this
    // test is about.
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
    goToFishingGame();
    ASSERT_GE(framesUntil([] { return scriptRunning() && (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance); }), 0);
    confirmLines();
    ASSERT_EQ(said.size(), 6u);
    EXPECT_EQ(said[0].text, txtyamo_ohnoacustomercantyouseeimbusygaming);
    EXPECT_EQ(said[1].avatar, 1);
    EXPECT_EQ(said[1].text, txtdeduver_iwastoldicandosomefishinghere);
    EXPECT_EQ(said[4].text, txtyamo_presstocastyourlinehavefundontfallin);
    EXPECT_EQ(said[5], (Line{kYamo, txtyamo_pressselecttoquitatanytimeiwontbelonely,
                             std::string("Press SELECT to quit at any\ntime. I won't be lonely.\n")}));
    // This flag in the save is what makes the next visit short.
    EXPECT_EQ(savedata::sav.fishingIntroduced, 1);
    // The next visit: one grumble of four, then the exit key.
    said.clear();
    goToNavigator();
    // The scene must really be left before it is asked for again; otherwise the wait for a script
    // could be met by the old visit.
    ASSERT_GE(framesUntil([] { return drune::scenes::currentScene != &scene::FishingGame; }), 0);
    goToFishingGame();
    ASSERT_GE(framesUntil([] { return scriptRunning() && (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance); }), 0);
    confirmLines();
    ASSERT_EQ(said.size(), 2u);
    const int32_t grumbles[] = {txtyamo_presstocastyourlineandstopbotheringme, txtyamo_presswheneveryourereadytotormentnature,
                                txtyamo_presstostartfishingforcomplimentsnicecatch,
                                txtyamo_holdonbossfightdarnpresstoblahblahblah};
    // The grumble is picked from four, so any one of them passes.
    EXPECT_NE(std::find(std::begin(grumbles), std::end(grumbles), said[0].text), std::end(grumbles));
    EXPECT_EQ(said[1].text, txtyamo_pressselecttoquitatanytimeiwontbelonely);
}

// A first catch adds a bonus of ten times the value: kind 5 is worth 15, the bonus is 150, and 165
// shards are paid.
TEST_F(FishingGame, ACatchPaysItsValueAndAFirstCatchElevenTimesAsMuch) {
    struct Case {
        fishing::FishKind kind;
        int32_t value;
        bool known;
        uint32_t pays;
        const char* bonus;
    } cases[] = {
        {0, 5, true, 5, ""},      {0, 5, false, 55, "Bonus: 50"},
        {3, 10, true, 10, ""},    {3, 10, false, 110, "Bonus: 100"},
        {5, 15, true, 15, ""},    {5, 15, false, 165, "Bonus: 150"},
        {8, 20, true, 20, ""},    {8, 20, false, 220, "Bonus: 200"},
        {9, 25, true, 25, ""},    {9, 25, false, 275, "Bonus: 250"},
        {11, 30, true, 30, ""},   {11, 30, false, 330, "Bonus: 300"},
    };
    visit();
    for (const Case& c : cases) {
        // Known sets the bit of this kind alone; new clears every bit, including those set by
        // earlier cases.
        savedata::sav.fishKindsCaught = c.known ? uint16_t(1u << c.kind) : 0;
        savedata::sav.shards = 1000;
        // Cleared because a known catch must leave it empty, and the case before may have written
        // a bonus.
        g().banner.bonusText[0] = '\0';
        hooked(c.kind);
        // Entering the state does the whole payout: shards, card, banner and caught bit.
        scene::setState(fishing::fgCatchShown);
        EXPECT_EQ(savedata::sav.shards, 1000 + c.pays) << int(c.kind) << " " << c.known;
        // The card shows the plain value even when the bonus is paid on top.
        EXPECT_EQ(std::string(g().card.prizeText), std::to_string(c.value));
        EXPECT_STREQ(g().banner.bonusText, c.bonus);
        EXPECT_EQ(g().newFish, !c.known);
        // The label and the new-kind bonus exclude each other: it is hidden for a new kind and
        // shown for a known one.
        EXPECT_EQ(g().niceCatchLabel.hidden, !c.known);
        EXPECT_TRUE(savedata::sav.fishKindsCaught >> c.kind & 1);
        EXPECT_TRUE(systems::overlay::state.pausingDisabled);
        // Back to rest, so that the next case enters the catch state afresh.
        scene::setState(fishing::fgReady);
    }
}

TEST_F(FishingGame, EasyLowersEveryFinaleThresholdBy128) {
    struct Case {
        uint8_t difficulty;
        fishing::FishKind kind;
        int32_t threshold;
    } cases[] = {{0, 0, 1408}, {0, 4, 1600}, {0, 8, 1792}, {1, 0, 1536}, {1, 4, 1728}, {2, 11, 1920}};
    visit();
    for (const Case& c : cases) {
        savedata::opts.difficulty = c.difficulty;
        hooked(c.kind);
        scene::setState(fishing::fgFinale);
        EXPECT_EQ(g().finaleStrength, c.threshold) << int(c.difficulty) << " " << int(c.kind);
        // Stamina and tug power start the same for every fish. 1792 lies above the 1536 of kind 0
        // but below the 1920 of kind 11, so the stronger fish has the upper hand until the player
        // taps.
        EXPECT_EQ(g().stamina, 2560);
        EXPECT_EQ(g().tugPower, 1792);
    }
}

// Fixture that starts in the tug of war. Each update shrinks the tug power to 250/256, compares it
// with the threshold, and pulls the angler towards the hook; the tests set these values by hand
// and run one step.
class Finale : public FishingGame {
protected:
    // A minnow (strength 5) in the tug of war, the hook far to one side.
    void SetUp() override {
        FishingGame::SetUp();
        visit();
        savedata::opts.difficulty = 1;
        hooked(0);
        scene::setState(fishing::fgFinale);
        g().sideTimer = 50;
        // Starting from rest, the speed after one step is that step's pull alone.
        g().deduver.vel.x = 0;
    }
    // The side is relative to where the angler stands now, so move him first if both change. The
    // depth of the hook is kept.
    void hookTo(bool left) { g().hook.pos = {g().deduver.pos.x + (left ? -px(100) : px(100)), g().hook.pos.y}; }
};

TEST_F(Finale, TappingExactlyToTheThresholdTakesNoStaminaAndDoublesThePull) {
    hookTo(false);
    g().finaleStrength = 1536;
    g().tugPower = 1573;  // 1573 x 250 >> 8 = 1536
    step();
    EXPECT_EQ(g().tugPower, 1536);
    EXPECT_EQ(g().stamina, 2560);
    // Equal is not enough to win: the fish pulls at double strength, 10 x 230 >> 8 = 8, and keeps
    // all its stamina.
    EXPECT_EQ(g().deduver.vel.x, (2 * 5) * 230 >> 8);
    // One more just over it: the fish tires and pulls half as hard.
    g().tugPower = 1575;
    // The speed of the first step would otherwise be added to the second.
    g().deduver.vel.x = 0;
    step();
    EXPECT_EQ(g().stamina, 2560 - (15 - 5));
    EXPECT_EQ(g().deduver.vel.x, 5 * 230 >> 8);
}

TEST_F(Finale, TheAnglerIsSafeOnThePiersEdgesAndFailsOneStepBeyond) {
    struct Case {
        bool hookLeft;
        int32_t lands;  // where this frame's pull leaves him, 24.8
        // 173 and 265 pixels still count as on the pier; 1/256 of a pixel further out does not.
        bool fails;
    } cases[] = {
        {true, px(173), false}, {true, px(173) - 1, true}, {false, px(265), false}, {false, px(265) + 1, true}};
    for (const Case& c : cases) {
        scene::setState(fishing::fgFinale);
        // No tug power keeps the fish winning, so it pulls with its full 10.
        g().tugPower = 0;
        g().deduver.vel.x = 0;
        const int32_t pull = c.hookLeft ? -10 : 10;  // twice a minnow's strength
        // Starts him one pull short of the target. The shift rounds down, so the pull is -9 to the
        // left but 8 to the right; using the same expression as the expected speed keeps the
        // landing exact.
        g().deduver.pos.x = c.lands - (pull * 230 >> 8);
        hookTo(c.hookLeft);
        step();
        EXPECT_EQ(g().deduver.pos.x, c.lands);
        EXPECT_EQ(g().state, c.fails ? fishing::fgFailed : fishing::fgFinale) << c.lands;
        if (c.fails) {
            // A failure drops the fish and leaves him off the pier, so he is put back and a new
            // minnow hooked before the next case.
            g().deduver.pos = g().deduver.home;
            scene::setState(fishing::fgReady);
            hooked(0);
        }
    }
}

TEST_F(Finale, LeavingThePierInTheFrameTheFishTiresFails) {
    hookTo(true);
    // 4000 x 250 >> 8 = 3906 beats the threshold, and the loss of 10 takes stamina from 10 to 0.
    // Even the halved pull, -5 x 230 >> 8 = -5, carries him over the edge, and the fall must
    // outrank the win.
    g().tugPower = 4000;  // winning: this frame takes the last stamina
    g().stamina = 10;
    g().deduver.vel.x = 0;
    g().deduver.pos.x = px(173);
    step();
    EXPECT_LE(g().stamina, 0);
    EXPECT_EQ(g().state, fishing::fgFailed);
    EXPECT_EQ(g().hook.hasFish, 0);
}

TEST_F(FishingGame, TheSaveIsWrittenWhenTheCardIsDismissedNeverByLeaving) {
    visit();
    hooked(0);
    scene::setState(fishing::fgCatchShown);
    // The test skips the reeling in, so the hook is put at rest by hand.
    g().hook.state = fishing::hkRest;
    frames(20);
    EXPECT_EQ(saves(), 0);
    frame(0, true);  // the confirm key dismisses the card
    EXPECT_EQ(g().state, fishing::fgCatchClosing);
    // Exactly one write, made by the key press and not by the payout that came before it.
    EXPECT_EQ(saves(), 1);
    // The banner and card leave, then Yamo comments on the new kind.
    ASSERT_GE(framesUntil([this] { return g().state == fishing::fgReady; }, 300), 0);
    ASSERT_GE(framesUntil([] { return scriptRunning(); }, 10), 0);
    confirmLines();
    // The save is fresh, so this is the first kind ever caught, which gets three lines.
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0].text, txtyamo_youdiditokaythatwascooliguess);
    // Leaving by the exit key writes nothing.
    host.writes.clear();
    frame(0, false, gameinput::gkAbort);
    ASSERT_GE(framesUntil([] { return drune::scenes::currentScene == &scenes::navigator::Navigator; }, 300), 0);
    EXPECT_EQ(saves(), 0);
}

TEST_F(FishingGame, TheWeaponSwitchKeyLeavesToo) {
    visit();
    frame(0, false, gameinput::gkWeaponSwitch);
    ASSERT_GE(framesUntil([] { return drune::scenes::currentScene == &scenes::navigator::Navigator; }, 300), 0);
}

TEST_F(FishingGame, AnEmptyHookAndJunkComeBackWithoutACard) {
    visit();
    const int64_t junkBefore = g().obstacleCount;
    scene::setState(fishing::fgLineOut);
    g().hook.state = fishing::hkSnagged;
    // Both sides of the snag are set: the hook names obstacle 0, and that obstacle knows it is
    // snagged. With no fish on, the reel in must end without a card.
    g().hook.hasObstacle = 1;
    g().hook.obstacleIndex = 0;
    g().hook.hasFish = 0;
    g().obstacles[0].state = fishing::obSnagged;
    g().hook.pos = {px(200), px(225)};
    // Upwards at one pixel a frame, so that a single step brings the hook to the surface and
    // starts the reel in.
    g().hook.vel = {0, -256};
    g().hook.fishIndex = -1;
    step();
    EXPECT_EQ(g().state, fishing::fgReelIn);
    ASSERT_GE(framesUntil([this] { return g().state != fishing::fgReelIn; }, 300), 0);
    EXPECT_EQ(g().state, fishing::fgReady);
    EXPECT_EQ(g().card.state, fishing::fcHidden);
    EXPECT_EQ(g().obstacleCount, junkBefore - 1);
}

class Yamo : public FishingGame {};

TEST_F(Yamo, SheCommentsByTheNumberOfKindsAndGivesHerCardAtTwelve) {
    // Comments for 2 to 11 kinds, in order, so n kinds use entry n - 2. One and twelve have their
    // own scenes.
    const int32_t lines[] = {
        txtyamo_woahiveneverseenonelikethatbefore,         txtyamo_anothernewspeciesyouregoingforthatsrank,
        txtyamo_veryimpressiveiguessmydadusedtofishbetter, txtyamo_ifyoukeepthisupmaybewecouldbefriends,
        txtyamo_mydadleftmethisplaceitkindastinksthanksdad, txtyamo_ifwediscoverallthespeciesicanfinallysellandleave,
        txtyamo_anothernewkindoffishhowareyoudoingthat,    txtyamo_dadlefttofindamuchbiggerfishitsprobablyfake,
        txtyamo_youeverhearofagiantgreenmetallicfish,      txtyamo_wevenearlyfoundallthefishinyourfacedad,
    };
    visit();
    for (int n = 1; n <= 12; ++n) {
        // Sets the lowest n bits: n = 3 gives 7, n = 12 gives 0xFFF. The script goes by how many
        // are set.
        savedata::sav.fishKindsCaught = static_cast<uint16_t>((1u << n) - 1);
        said.clear();
        start("runNewFishCaught");
        confirmLines();
        if (n == 1) {
            ASSERT_EQ(said.size(), 3u);
            EXPECT_EQ(said[2].text, txtyamo_seeifyoucancatchemalljustlikeinmyvideogame);
        } else if (n < 12) {
            ASSERT_EQ(said.size(), 1u) << n;
            EXPECT_EQ(said[0].text, lines[n - 2]) << n;
            // The quest must stay open until the last kind.
            EXPECT_FALSE(scripts::steps::questDone(159));
        } else {
            ASSERT_EQ(said.size(), 4u);
            EXPECT_EQ(said[0].text, txtyamo_levelcompleteyouve100edfishing);
            // Checks the text as shown, where the percent sign has to survive formatting.
            EXPECT_EQ(said[0].formatted, "Level complete! You've\n100%'ed fishing.\n");
            EXPECT_EQ(said[2].text, txtyamo_heresmyfriendshipcard);
            EXPECT_EQ(said[3].text, txtyamo_imgoingtogofinishoffmyvideogamenow);
            EXPECT_TRUE(scripts::steps::questDone(159));
            EXPECT_TRUE(savedata::testBit(savedata::sav.friendBits, 22));
        }
    }
    // Any other count: the three dots.
    savedata::sav.fishKindsCaught = 0;
    said.clear();
    start("runNewFishCaught");
    confirmLines();
    ASSERT_EQ(said.size(), 1u);
    // The dots have no text id, hence the -1.
    EXPECT_EQ(said[0], (Line{kYamo, -1, "..."}));
}

TEST_F(Yamo, TheTwelfthKindReachesTheStorefront) {
    // Eleven bits, kinds 0 to 10, so that catching kind 11 completes the twelve.
    visit([] { savedata::sav.fishKindsCaught = 0x7FF; });
    hooked(11);
    scene::setState(fishing::fgCatchShown);
    // The reports are looked up after a save, with the new kind already recorded by the catch
    // state.
    savedata::save();
    const std::vector<std::string> sent = storefront();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "ACH_MINIGAME_ALLFISH"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "STA_UNIQUEFISH=12"), sent.end());
}

}  // namespace
