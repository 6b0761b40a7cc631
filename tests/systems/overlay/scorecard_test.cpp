// The scorecard: its lines, rank, judgement, sticker, jingle and achievement
// per minigame; the rank table's edges; the rainbow turning; the card's
// motion through the overlay system; handheld mode; closing early.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drune/audio/groups.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/block.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/kit/pal_manager.h"
#include "minigames/burgergame/burger_waves.h"
#include "minigames/general/minigame_rank_tools.h"
#include "overlay_fixture.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/overlay/scorecard.h"

namespace overlaytest {
namespace {

namespace card = systems::overlay::scorecard;
namespace ranks = minigames::general::minigame_rank_tools;
namespace fader = drune::systems::fader;
using drune::audio::Music;

// Completions append here, so a test can check both that one ran and how many times. It outlives
// each test, which is why SetUp empties it.
std::vector<std::string> gTrace;
void completed() { gTrace.push_back("completed"); }
// A completion that itself switches the overlay, so the card is closed from inside its own
// callback. The trace entry is pushed first, and a second run would show as a second entry.
void backToDialogue() {
    gTrace.push_back("back to dialogue");
    ov::setOverlayImpl(ov::okDialogue);
}

class Scorecard : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        gTrace.clear();
        savedata::reset(false);
        host.storefront.clear();
    }
    static int pauseCount() { return drune::systems::nextPauseVal; }
    // The colour buffer holds 16 colours to a bank, background banks first. Object banks start at
    // entry 256, so object bank 2, colour 3 is entry 291.
    static uint16_t bgColour(int bank, int i) { return korri::kit::pal_manager::colorBuf[16 * bank + i]; }
    static uint16_t objColour(int bank, int i) {
        return korri::kit::pal_manager::colorBuf[256 + 16 * bank + i];
    }
    // The current jingle is compared by module, and the module depends on the music style in
    // force, so the lookup uses the same style id.
    static drune::audio::AudioModule jingleOf(Music m) {
        return drune::audio::getData(m, drune::audio::musicStyleId).module;
    }
    // Frames until the card is at rest, at most `limit`.
    static int framesUntilShown(int limit = 60) {
        // Returns the number of frames run, from 1 to limit, or -1 if the card never came to rest.
        // A caller that expects more than some positive count therefore fails on a timeout too.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (card::isShowing()) return n;
        }
        return -1;
    }
};

TEST(RankTools, TheTableAndEveryGamesStepsAtTheirEdges) {
    EXPECT_STREQ(ranks::ranks[0].name, "F");
    EXPECT_STREQ(ranks::ranks[13].name, "MAX");
    EXPECT_EQ(ranks::ranks[5].colours[0], 0x333F);
    EXPECT_EQ(ranks::ranks[13].jingle, drune::audio::bgmMinigameSRank);
    // Each threshold must be strictly above the one before it; two equal ones would leave a rank
    // that no score could reach.
    for (int i = 1; i < ranks::kRankCount; ++i) EXPECT_GT(ranks::ranks[i].threshold, ranks::ranks[i - 1].threshold);

    struct Case {
        const char* what;
        int got;
        int rank;
    };
    const int32_t level0 = minigames::burgergame::burger_waves::maxLevelScore(0);
    // C's mark is 153/256 of the level's best score, rounded down by the shift. The product is
    // taken in 64 bits so that it can't overflow before the shift. The cases below then try the
    // mark itself, rank 5, and one less, rank 4.
    const int32_t cThreshold = static_cast<int32_t>((153LL * level0) >> 8);
    // Burger and rhythm scores carry 8 fraction bits, so 25600 is 100 points and 25599 falls just
    // short. The shooter takes whole points, and the sweeper takes seconds, where less is better:
    // 20 s still earns rank 12 and 21 s drops to 11. Unknown levels and songs, like negative
    // scores, give rank 0.
    const Case cases[] = {
        {"burger at C's mark", ranks::burgerGameRankIndex(0, cThreshold), 5},
        {"burger one short of C", ranks::burgerGameRankIndex(0, cThreshold - 1), 4},
        {"burger negative", ranks::burgerGameRankIndex(1, -5), 0},
        {"burger full", ranks::burgerGameRankIndex(0, level0), 13},
        {"burger unknown level", ranks::burgerGameRankIndex(3, 999999), 0},
        {"endless 100 points", ranks::burgerGameRankIndex(2, 25600), 1},
        {"endless one short", ranks::burgerGameRankIndex(2, 25599), 0},
        {"endless a million", ranks::burgerGameRankIndex(2, 256000000), 13},
        {"rhythm 0", ranks::rhythmGameRankIndex(0, 0), 0},
        {"rhythm negative", ranks::rhythmGameRankIndex(2, -1), 0},
        {"rhythm every note", ranks::rhythmGameRankIndex(0, 870 * 256), 13},
        {"rhythm unknown song", ranks::rhythmGameRankIndex(4, 870 * 256), 0},
        {"shooter 390463", ranks::dozidOzivoRankIndex(390463), 11},
        {"shooter 390464", ranks::dozidOzivoRankIndex(390464), 12},
        {"shooter max", ranks::dozidOzivoRankIndex(9999999), 13},
        {"shooter past max", ranks::dozidOzivoRankIndex(10000000), 12},
        {"shooter 9999", ranks::dozidOzivoRankIndex(9999), 0},
        {"sweeper 0 s", ranks::poopsweeperRankIndex(0), 13},
        {"sweeper 20 s", ranks::poopsweeperRankIndex(20), 12},
        {"sweeper 21 s", ranks::poopsweeperRankIndex(21), 11},
        {"sweeper 180 s", ranks::poopsweeperRankIndex(180), 1},
        {"sweeper 181 s", ranks::poopsweeperRankIndex(181), 0},
        {"fishing none", ranks::fishingRankIndex(0), 0},
        {"fishing one", ranks::fishingRankIndex(1), 2},
        {"fishing all", ranks::fishingRankIndex(12), 13},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.rank) << c.what;
}

// Every kind once, and the edges the card must get right: the line, the
// rank, the judgement, the sticker, the jingle and the achievement.
TEST_F(Scorecard, EachKindShowsItsLineRankJudgementStickerJingleAndAchievement) {
    // save sets up the save data the case needs, after the reset in the loop. A null achievement
    // means that none may be granted.
    struct Case {
        const char* what;
        uint8_t kind;
        bool custom;
        int32_t customScore;
        void (*save)();
        const char* line;
        int rank;
        uint16_t judgement;
        const char* achievement;
    };
    // Expected lines follow from the stored values: 999 s is 16m 39s, 179 * 550 is 98450 and drops
    // its 8 fraction bits to 384, and one fish of twelve, 8.33%, is shown rounded up as 9%. The
    // custom score of the quick sweeper is ignored in favour of the saved time. A custom shooter
    // score is divided by 256, while the saved one is already whole points.
    const Case cases[] = {
        {"new game's sweeper time", 0, false, 0, [] { savedata::sav.minesweeperBestTime = 999; }, "16m 39s", 0,
         txtSccOHNO, nullptr},
        {"quick sweeper", 0, true, 123456, [] { savedata::sav.minesweeperBestTime = 20; }, "0m 20s", 12, txtSccAmazing,
         nullptr},
        {"no fish", 1, false, 0, [] { savedata::sav.fishKindsCaught = 0; }, "0/12 0%", 0, txtSccOHNO, nullptr},
        {"one fish", 1, false, 0, [] { savedata::sav.fishKindsCaught = 0x10; }, "1/12 9%", 2, txtSccNotGreat,
         nullptr},
        {"every fish", 1, false, 0, [] { savedata::sav.fishKindsCaught = 0xFFF; }, "12/12 100%", 13, txtSccAmazing,
         nullptr},
        {"woofer custom", 2, true, 25600, [] {}, "100", 0, txtSccOHNO, nullptr},
        {"woofer saved best", 2, false, 0, [] { savedata::sav.rhythmBestScores[0] = 870 * 256; }, "870", 13,
         txtSccAmazing, "ACH_MINIGAME_WOOFER_SRANK"},
        {"tweeter at B", 3, true, 179 * 550, [] {}, "384", 7, txtSccGreat, nullptr},
        {"woofer special reads song 3", 4, false, 0, [] { savedata::sav.rhythmBestScores[3] = 5070 * 256; }, "5070",
         13, txtSccAmazing, "ACH_MINIGAME_WOOFERSPECIAL_SRANK"},
        {"tweeter special reads song 2", 5, false, 0, [] { savedata::sav.rhythmBestScores[2] = 5180 * 230; }, "4653",
         11, txtSccAmazing, "ACH_MINIGAME_TWEETERSPECIAL_SRANK"},
        {"burger custom", 6, true, 220160, [] {}, "860", 13, txtSccAmazing, "ACH_MINIGAME_BURGERDOG_SRANK"},
        {"endless saved", 7, false, 0, [] { savedata::sav.burgerBestScores[2] = 153600; }, "600", 4, txtSccNotGreat,
         nullptr},
        {"shooter custom is divided first", 8, true, 390464 * 256, [] {}, "390464", 12, txtSccAmazing,
         "ACH_MINIGAME_DOZIDOZIVO_SRANK"},
        {"shooter saved", 8, false, 0, [] { savedata::sav.dozidOzivoBestScore = 9999; }, "9999", 0, txtSccOHNO,
         nullptr},
        {"a kind past 8", 9, true, 99999999, [] {}, "", 0, txtSccOHNO, nullptr},
    };
    // Indexed by rank: 0 has sticker 0, 1 to 4 sticker 1, 5 to 10 sticker 2, and 11 to 13 sticker
    // 3.
    const int stickerOf[14] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        savedata::reset(false);
        c.save();
        // SetUp clears this once per test, but the cases share one test, so a grant from an
        // earlier case would otherwise fail a later one.
        host.storefront.clear();
        ov::showScorecardPopup(c.kind, completed, c.custom, c.customScore, false);
        frame();  // built
        EXPECT_STREQ(card::state.scoreText, c.line);
        EXPECT_EQ(card::state.rank, c.rank);
        EXPECT_STREQ(card::state.labelJudgement.text, drune::translations::getText(c.judgement, 0));
        // The rank's two colours go to inks 14 and 15 of background bank 13, and the first of them
        // also to ink 14 of the rainbow's object bank.
        EXPECT_EQ(bgColour(13, 14), ranks::ranks[c.rank].colours[0]);
        EXPECT_EQ(bgColour(13, 15), ranks::ranks[c.rank].colours[1]);
        EXPECT_EQ(objColour(card::state.rainbowObjPal, 14), ranks::ranks[c.rank].colours[0]);
        // The sticker's tiles hold the rank's sticker.
        const auto& stickers = korri::graphics::staticGfxData[korri::graphics::gfxScorecardStickers];
        // Frame sizes count 32-bit words, hence the factor of 4 in both the offset and the length.
        // The comparison reads the tiles the sprite really points at, so it checks the allocation
        // as well as the copy.
        EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(scenes::pda::parts::tileOf(card::state.objSticker)),
                              korriGfxImgData + stickers.imageOffset + stickers.frameSize * 4u * stickerOf[c.rank],
                              stickers.frameSize * 4u),
                  0);
        EXPECT_EQ(drune::audio::currentJingleId, jingleOf(ranks::ranks[c.rank].jingle));
        EXPECT_EQ(drune::audio::songState.duckLevel, 64);
        if (c.achievement)
            EXPECT_EQ(host.storefront, std::vector<std::string>{c.achievement});
        else
            EXPECT_TRUE(host.storefront.empty());
        // Closing the overlay while the card is still up must run the completion exactly once. The
        // trace is then emptied so that the next case counts from zero.
        ov::setOverlayImpl(ov::okNone);
        EXPECT_EQ(gTrace.size(), 1u);
        gTrace.clear();
    }
}

TEST_F(Scorecard, ItRisesPlayerOneSendsItDownAndItsCompletionRunsOnceItHasLeft) {
    savedata::sav.fishKindsCaught = 3;
    ov::showScorecardPopup(1, backToDialogue, false, 0, false);
    // Both checks come before any frame has run: showing the card takes the pause and places it
    // below the screen at once.
    EXPECT_EQ(pauseCount(), 1);
    EXPECT_EQ(card::state.popupPos, card::offscreenBottomPos);
    // More than 3 frames proves that the card travels instead of appearing in place, and rules out
    // the -1 of a timeout.
    const int in = framesUntilShown();
    EXPECT_GT(in, 3);
    EXPECT_EQ(card::state.popupPos, card::centeredPos);
    EXPECT_TRUE(drune::scenes::display & 0x0100) << "layer 0 on";
    EXPECT_TRUE(drune::scenes::display & 0x4000) << "window 1 on";
    EXPECT_TRUE(fader::fadeExclusions & (1u << 13 | 1u << 14));
    press(1, 1u << gameinput::gkConfirm);  // player two's key does nothing
    frame(3);
    EXPECT_TRUE(card::isShowing());
    // Player one's cancel key sends the card away just as confirm does. It is held for one frame
    // only, so the exit can't depend on a key kept down.
    press(0, 1u << gameinput::gkCancel);
    frame();
    releaseAll();
    EXPECT_EQ(card::state.popupState, card::psMovingOut);
    // Stops on the frame in which the completion is traced, so the checks below see the state
    // right after it ran. The limit of 60 turns a card that never leaves into a failure, not a
    // hang.
    for (int i = 0; i < 60 && gTrace.empty(); ++i) frame();
    EXPECT_EQ(gTrace, std::vector<std::string>{"back to dialogue"});
    EXPECT_EQ(card::state.popupPos, card::offscreenBottomPos);
    EXPECT_EQ(pauseCount(), 0);
    EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
    EXPECT_FALSE(fader::fadeExclusions & (1u << 14));
    EXPECT_FALSE(drune::scenes::display & 0x4000);
    EXPECT_FALSE(card::state.held) << "the switch to the box closed the card";
}

TEST_F(Scorecard, ClosedBeforeItHasLeftItUnpausesRunsTheCompletionOnceAndLeavesNothingBehind) {
    // The counts close the card before its first frame, just after it is built, and early in its
    // rise. Each has to end in the same clean state, whatever had been set up by then.
    for (int framesBefore : {0, 1, 2, 6}) {
        SCOPED_TRACE(framesBefore);
        gTrace.clear();
        ov::showScorecardPopup(6, completed, true, 1000, true);
        frame(framesBefore);
        ov::setOverlayImpl(ov::okNone);
        EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
        EXPECT_EQ(pauseCount(), 0);
        EXPECT_EQ(fader::fadeExclusions & (1u << 13 | 1u << 14), 0u);
        EXPECT_FALSE(drune::scenes::display & (0x0100 | 0x4000));
        EXPECT_FALSE(card::state.held);
        // A second close must find nothing held and return without running the completion again.
        // The two frames after it would bring out one that was merely delayed.
        card::close();  // again: nothing more
        frame(2);
        EXPECT_EQ(gTrace.size(), 1u);
    }
}

TEST_F(Scorecard, TheRainbowTurnsEveryEightFramesAndAmazingIsWrittenInIt) {
    savedata::sav.fishKindsCaught = 0xFFF;
    ov::showScorecardPopup(1, completed, false, 0, true);
    frame();
    const int bank = card::state.rainbowObjPal;
    uint16_t before[16];
    std::memcpy(before, &korri::kit::pal_manager::colorBuf[256 + 16 * bank], sizeof before);
    uint16_t bgBefore[16];
    std::memcpy(bgBefore, &korri::kit::pal_manager::colorBuf[16 * 14], sizeof bgBefore);
    // The turn falls when the timer reaches 8, and the timer may have advanced already while the
    // card was built. With a timer of 1, six frames pass without change and the seventh turns the
    // colours.
    const int timer = card::state.rainbowCycleTimer;
    frame(8 - timer - 1);
    EXPECT_EQ(objColour(bank, 2), before[2]) << "not yet";
    frame();
    for (int i = 2; i <= 13; ++i) {
        // A turn moves the twelve inks 2 to 13 down by two places and wraps round: ink 2 takes ink
        // 4's colour, while 12 and 13 take those of 2 and 3.
        const int from = i + 2 <= 13 ? i + 2 : i - 10;
        EXPECT_EQ(objColour(bank, i), before[from]) << i;
        EXPECT_EQ(bgColour(14, i), bgBefore[from]) << i;
    }
    EXPECT_EQ(objColour(bank, 14), before[14]) << "the rank's colours stay";
    // AMAZING! is drawn in rainbow inks: its tiles use more than one ink pair.
    const drune::labels::Label& l = card::state.labelJudgement;
    const uint8_t* tiles = korri::kit::obj_tile_manager::objTileMem(static_cast<int>(l.attr2 & 0x7FF));
    bool inks[16] = {};
    // Ten 8-pixel columns, two tiles high, at 32 bytes a tile. Each byte holds two pixels, so both
    // halves are marked.
    for (int b = 0; b < 10 * 2 * 32; ++b) {
        inks[tiles[b] & 15] = true;
        inks[tiles[b] >> 4] = true;
    }
    // Inks 2 and 4 belong to the turning range, and 14 is the rank's own colour, which must not
    // appear in a word written in rainbow.
    EXPECT_TRUE(inks[2] && inks[4]);
    EXPECT_FALSE(inks[14]);
    // The banner's cells, written in bank 14, take tiles past the card's own
    // (a tile number past the character block would wrap round to the card's).
    const auto& bg = korri::backgrounds::staticBgData[korri::backgrounds::bgPdaScorecard];
    // For compressed tiles the unpacked size in bytes is in the upper 24 bits of the first word;
    // otherwise the length counts words. Divided by 32 it gives the number of tiles the card
    // occupies, and so the first one free for the banner.
    const uint32_t bytes = bg.tileCompression ? korriBgImgData[korri::backgrounds::bgPdaScorecard][0] >> 8
                                              : 4u * bg.tileLength;
    // Screen block 4, at 0x400 entries a block. Below, row 2 is read: the top four bits of a cell
    // are its palette bank, the low ten its tile.
    const uint16_t* map = korriGetSeMem() + 4 * 0x400;
    for (int column = 2; column < 30; ++column) {
        const uint16_t cell = map[2 * 32 + column];
        EXPECT_EQ(cell >> 12, 14) << column;
        EXPECT_GE(cell & 0x3FFu, bg.firstTile + bytes / 32) << column;
    }
}

TEST_F(Scorecard, InHandheldModeNoKeyMovesItAndNothingPlaysOrIsGranted) {
    // The card is opened and updated directly here, not through the overlay system, so the test
    // must also close it at the end.
    card::open(true);
    // The same score grants an achievement in the table test above, so an empty list here is due
    // to handheld mode and not to a low rank.
    savedata::sav.rhythmBestScores[0] = 870 * 256;
    const auto jingleBefore = drune::audio::currentJingleId;
    card::show(2, card::dirDownwards, completed, false, 0, false);
    EXPECT_EQ(card::state.popupPos, card::offscreenTopPos);
    for (int i = 0; i < 60 && !card::isShowing(); ++i) card::update();
    ASSERT_TRUE(card::isShowing());
    EXPECT_EQ(card::state.rank, 13);
    EXPECT_EQ(drune::audio::currentJingleId, jingleBefore);
    EXPECT_TRUE(host.storefront.empty());
    press(0, 1u << gameinput::gkConfirm | 1u << gameinput::gkCancel);
    card::update();
    EXPECT_TRUE(card::isShowing());
    card::hide(card::dirLeftwards);
    // Reaching the gone state doesn't yet run the completion; the further update below does.
    for (int i = 0; i < 60 && card::state.popupState != card::psGone; ++i) card::update();
    EXPECT_EQ(card::state.popupPos, card::offscreenLeftPos);
    card::update();
    EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
    card::close();
}

}  // namespace
}  // namespace overlaytest

namespace overlaytest {
namespace {

// The words the card writes fit their places in every language: the
// judgement its ten 8-pixel sprites, the titles the room beside the icon.
TEST_F(Scorecard, ItsWordsFitTheirPlacesInEveryLanguage) {
    namespace oc = systems::overlay::overlaycommon;
    // Covers languages 0 to 7. A text wider than its place fails with the language and the words
    // printed.
    for (uint8_t l = 0; l < 8; ++l) {
        for (uint16_t id : {txtSccOHNO, txtSccNotGreat, txtSccGreat, txtSccAmazing})
            EXPECT_LE(oc::dialogueTextWidth(drune::translations::getText(id, l)), 80)
                << "language " << int(l) << ": " << drune::translations::getText(id, l);
        // Language 6, Arabic, is allowed 100 pixels for its titles and the others 95.
        for (uint16_t id : {txtSccMgTitlePoopsweeper, txtSccMgTitleFishing, txtSccMgTitleRhythm,
                            txtSccMgTitleBurgerdog, txtSccMgTitleDozidOzivo})
            EXPECT_LE(oc::dialogueTextWidth(drune::translations::getText(id, l)), l == 6 ? 100 : 95)
                << "language " << int(l) << ": " << drune::translations::getText(id, l);
    }
}

}  // namespace
}  // namespace overlaytest
