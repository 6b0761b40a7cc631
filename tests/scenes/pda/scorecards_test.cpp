// The scorecards app: one card per played minigame, the side tabs and their
// arrows, held keys stepping one card at a time, the stat box's count, the
// card remembered between openings, and the way out.
#include <gtest/gtest.h>

#include <vector>

#include "drune/labels.h"
#include "korri/graphics/gfxnames.h"
#include "pda_fixture.h"
#include "scenes/pda/app_scorecards.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/overlay/scorecard.h"

namespace pdatest {
namespace {

namespace app = scenes::pda::app_scorecards;
namespace card = systems::overlay::scorecard;
namespace statbox = scenes::pda::widget_statbox;

// Makes one minigame count as played by writing the save field that records it. Kinds 2 to 5 share
// the bits of rhythmSongsPlayed and kinds 6 and 7 those of burgerLevelsPlayed, so they are or-ed
// in and can be combined. The bits don't follow the kinds: kind 4 sets 8 and kind 5 sets 4.
void play(int kind) {
    savedata::SaveRecord& s = savedata::sav;
    switch (kind) {
        case 0: s.minesweeperWins = 1; break;
        case 1: s.fishingIntroduced = 1; break;
        case 2: s.rhythmSongsPlayed |= 1; break;
        case 3: s.rhythmSongsPlayed |= 2; break;
        case 4: s.rhythmSongsPlayed |= 8; break;
        case 5: s.rhythmSongsPlayed |= 4; break;
        case 6: s.burgerLevelsPlayed |= 1; break;
        case 7: s.burgerLevelsPlayed |= 4; break;
        case 8: s.dozidOzivoBestScore = 5; break;
        default: break;
    }
}

class Scorecards : public PdaTest {
protected:
    statbox::Statbox box{};
    void SetUp() override {
        PdaTest::SetUp();
        statbox::init(&box, statbox::kShowX, statbox::kShowY, 0, true);
        // Measured again once the stat box holds its tiles, so the closing test compares only what
        // the app itself took and gave back.
        baseFree = freeTiles();
    }
    void TearDown() override {
        // Runs even after a test that closed the app itself, so close must accept a second call.
        app::close();
        statbox::destroy(&box);
        PdaTest::TearDown();
    }
    // Writes the same mask to both frames, so the keys read as held and not as freshly pressed.
    // They stay down until the next call.
    static void hold(uint32_t gameKeys) {
        gameinput::controls[0].keysBefore = gameinput::controls[0].keysNow = gameKeys;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) app::update();
    }
    // Returns at once when a card is already in place, so a caller that wants the next card must
    // first run a frame to set it moving. The limit of 80 updates keeps a stuck card from hanging
    // the test.
    static void untilShowing() {
        for (int i = 0; i < 80 && !card::isShowing(); ++i) app::update();
        ASSERT_TRUE(card::isShowing());
    }
    // Works the frame out from the sprite's tile, at two tiles a frame: an offset of 0 is frame 0,
    // an arrow with a card to go to, and an offset of 2 is frame 1, a spent one.
    static int arrowFrame(int entry) {
        const app::ScorecardAppVars& a = *app::scorecardAppVars;
        return (scenes::pda::parts::tileOf(a.entries[entry]) - a.arrowTiles) / 2;
    }
};

TEST_F(Scorecards, OneCardPerPlayedMinigameAndTheStatBoxCountsThemOverTheGamesThereAre) {
    struct Case {
        std::vector<int> played;
        std::vector<uint8_t> cards;
        const char* statbox;
    };
    // The cards come in ascending order whatever the order of play. The total isn't fixed: card 4
    // alone gives 7, four other cards give 6, and all nine give 9.
    const Case cases[] = {
        {{8, 1}, {1, 8}, "2/6"},
        {{0, 2, 3, 6}, {0, 2, 3, 6}, "4/6"},
        {{4}, {4}, "1/7"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "9/9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statbox);
        // Without this the games of the case before would still count as played.
        savedata::reset(false);
        for (int k : c.played) play(k);
        app::show(0);
        const app::ScorecardAppVars& a = *app::scorecardAppVars;
        // Comparing just the first count entries checks the number of cards and their order
        // together.
        EXPECT_EQ(std::vector<uint8_t>(a.played, a.played + a.count), c.cards);
        EXPECT_STREQ(box.value.text, c.statbox);
        EXPECT_STREQ(box.caption.text, "games:");
        EXPECT_TRUE(scenes::pda::pdacommon::appIsBusy);
        EXPECT_EQ(card::state.popupMinigame, c.cards[0]);
        EXPECT_TRUE(card::state.pdaMode);
        EXPECT_EQ(card::state.popupPos, card::offscreenTopPos) << "the first card drops in";
        app::close();
    }
    // Arabic: a line drawn right to left, the count and its total kept in
    // their own order as one number.
    setLanguage(6);
    savedata::reset(false);
    for (int k : {8, 1}) play(k);
    app::show(0);
    EXPECT_STREQ(box.value.text, "2/6");
    EXPECT_TRUE(box.value.flags & drune::labels::kRightToLeft);
    EXPECT_TRUE(box.caption.flags & drune::labels::kRightToLeft);
}

TEST_F(Scorecards, HeldKeysStepOneCardAtATimeAndStopAtTheEnds) {
    for (int k : {1, 3, 6}) play(k);
    app::show(0);
    untilShowing();
    EXPECT_EQ(arrowFrame(app::teLeftArrow), 1) << "nothing to the left";
    EXPECT_EQ(arrowFrame(app::teRightArrow), 0);
    // Reading the effects also empties the list, so the next check sees only later sounds.
    effects();

    hold(1u << gameinput::gkLeft);  // at the first card: nothing, no sound
    frames(3);
    EXPECT_TRUE(card::isShowing());
    EXPECT_TRUE(effects().empty());

    hold(1u << gameinput::gkRight);
    frames(1);
    EXPECT_EQ(card::state.popupState, card::psMovingOut);
    EXPECT_EQ(card::state.popupPosTarget, card::offscreenLeftPos);
    // The index moves on in the frame the step starts, while the old card is still on its way out.
    EXPECT_EQ(app::scorecardAppVars->index, 1);
    EXPECT_EQ(effects(), std::vector<int>{65});
    EXPECT_EQ(arrowFrame(app::teLeftArrow), 0);
    untilShowing();
    EXPECT_EQ(card::state.popupMinigame, 3);
    EXPECT_EQ(app::currentCardMinigame, 3);
    // The card is already showing here, so this returns without a frame; the single frame below
    // starts the step from card 3 to card 6.
    untilShowing();  // still held: on to the last
    frames(1);
    untilShowing();
    EXPECT_EQ(card::state.popupMinigame, 6);
    EXPECT_EQ(arrowFrame(app::teRightArrow), 1);
    effects();
    frames(3);
    EXPECT_TRUE(card::isShowing()) << "past the last card nothing moves";
    EXPECT_TRUE(effects().empty());

    // Both keys on a middle card: out to the left and back from the right.
    hold(0);
    // Set by hand to the middle of the three cards, where a step either way is possible.
    app::scorecardAppVars->index = 1;
    hold(1u << gameinput::gkLeft | 1u << gameinput::gkRight);
    frames(1);
    EXPECT_EQ(app::scorecardAppVars->index, 1);
    EXPECT_EQ(card::state.popupPosTarget, card::offscreenLeftPos);
    EXPECT_EQ(app::currentTransitionDirection, card::dirLeftwards);
}

TEST_F(Scorecards, ASingleCardHasTwoSpentArrowsAndTheTabsSlideInAndOut) {
    play(8);
    app::show(0);
    frames(1);
    EXPECT_EQ(arrowFrame(app::teLeftArrow), 1);
    EXPECT_EQ(arrowFrame(app::teRightArrow), 1);
    // The first frame leaves -14 and the eighth 0, which fits 2 pixels a frame from the hidden
    // -16.
    EXPECT_EQ(app::scorecardAppVars->panelOffset, -14);
    frames(7);
    EXPECT_EQ(app::scorecardAppVars->panelOffset, 0);
    const std::vector<Sprite> tabs = drawn(app::draw);
    // The card's icon, sticker and judgement, then ten tab pieces.
    ASSERT_GE(tabs.size(), 10u);
    // Taken front to back: the left arrow has the lowest entry, the right top end the highest.
    const Sprite& rightTop = tabs[tabs.size() - 10];
    EXPECT_EQ(rightTop.x, 304);
    EXPECT_EQ(rightTop.y, 51);
    EXPECT_EQ(tabs.back().x, 4);
    EXPECT_EQ(tabs.back().y, 65);
    untilShowing();
    hold(1u << gameinput::gkRight);
    frames(3);
    EXPECT_TRUE(card::isShowing());

    app::hide(1);
    EXPECT_EQ(card::state.popupPosTarget, card::offscreenTopPos);
    // Hiding takes several frames, so the app needs updates until it stops being busy. Its
    // variables outlive that, which lets the checks below read them before close frees them.
    for (int i = 0; i < 80 && scenes::pda::pdacommon::appIsBusy; ++i) app::update();
    EXPECT_FALSE(scenes::pda::pdacommon::appIsBusy);
    EXPECT_TRUE(app::scorecardAppVars->closed);
    EXPECT_EQ(app::scorecardAppVars->panelOffset, -16);
    app::close();
    EXPECT_EQ(app::scorecardAppVars, nullptr);
    EXPECT_EQ(freeTiles(), baseFree) << "every tile given back";
}

TEST_F(Scorecards, OpeningAgainShowsTheCardShownLastOrTheFirstWhenItIsGone) {
    for (int k : {0, 2, 7}) play(k);
    // Holds a minigame, not a position: 7 is found at index 2 of the cards 0, 2 and 7.
    app::currentCardMinigame = 7;
    app::show(0);
    EXPECT_EQ(app::scorecardAppVars->index, 2);
    EXPECT_EQ(card::state.popupMinigame, 7);
    app::close();
    // Minigame 5 hasn't been played in this save, so the app falls back to index 0.
    app::currentCardMinigame = 5;
    app::show(0);
    EXPECT_EQ(app::scorecardAppVars->index, 0);
    EXPECT_EQ(card::state.popupMinigame, 0);
}

}  // namespace
}  // namespace pdatest
