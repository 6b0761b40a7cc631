// The minigames' widgets on the fake host: the score bar's gauge, marks and
// text, the countdown's digits and end, the score labels' rise and pool, and
// the indicator's frames.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/translations/translations.h"
#include "korri/tte/context.h"
#include "korri/tte/writer.h"
#include "game_test.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "minigames/general/minigame_indicator.h"
#include "minigames/general/minigame_scorebar.h"
#include "minigames/general/minigame_timer.h"
#include "minigames/general/score_label.h"

namespace {

namespace bar = minigames::general::minigame_scorebar;
namespace timer = minigames::general::minigame_timer;
namespace labels = minigames::general::score_label;
namespace ind = minigames::general::minigame_indicator;

class Widgets : public test::GameTest {};

// Scores are held in 1/256 point, which is why the limits and the scores here are multiplied by
// 256. A full gauge is 121 rows, so its top stands at 175 - 121 = 54, not at the 52 that init
// leaves.
TEST_F(Widgets, ScoreBarGaugeMarksAndText) {
    bar::MinigameScorebar b;
    bar::init(&b, korri::backgrounds::bgRhythmScorebar, 0, -48, false, 2, 16);
    EXPECT_EQ(b.top, 52);
    EXPECT_EQ(b.bottom, 175);
    EXPECT_EQ(b.maxScore, 9999 * 256);

    bar::reset(&b, 870 * 256);
    bar::draw(&b);
    EXPECT_EQ(b.top, b.bottom);  // empty
    EXPECT_FALSE(b.dirty);
    EXPECT_STREQ(bar::scoreText(&b).number, "0000");
    EXPECT_STREQ(bar::scoreText(&b).label, "F");

    // Ten points up and fifty down would leave -40; the score stops at 0 instead.
    bar::changeScore(&b, 2560);
    bar::changeScore(&b, -5 * 2560);
    EXPECT_EQ(bar::getScore(&b), 0);

    struct Case {
        const char* what;
        int32_t max, score;
        int64_t rows;
        int rank;
        const char* number;
        const char* label;
    };
    // The rows are 121 * score / max, rounded down: half way gives 60.5 and so 60, and one 256th
    // short of the maximum gives 120 rows, 869 points and the rank below the top. The last case
    // works out to about 14.4 rows, and its product of 121 and 256000000 does not fit 32 bits, so
    // the gauge needs wider arithmetic.
    const Case cases[] = {
        {"every note of song 0", 870 * 256, 870 * 256, 121, 13, "", "MAX"},
        {"one 256th short", 870 * 256, 870 * 256 - 1, 120, 12, "0869", "S+"},
        {"half way", 870 * 256, 435 * 256, 60, 3, "0435", "D"},
        {"a maximum past 32,767 points, full", 16000000, 16000000, 121, 13, "", "MAX"},
        {"the endless level at a million points", std::numeric_limits<int32_t>::max(), 256000000, 14, 0, "1000000",
         "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar::reset(&b, c.max);
        bar::setScore(&b, c.score);
        EXPECT_EQ(bar::fillRows(&b), c.rows);
        EXPECT_EQ(b.top, b.bottom - c.rows);
        EXPECT_EQ(bar::getCurrentRankIndex(&b), c.rank);
        EXPECT_STREQ(bar::scoreText(&b).number, c.number);
        EXPECT_STREQ(bar::scoreText(&b).label, c.label);
    }
    // The plain number is padded to six digits, where the ranked one above is padded to four.
    b.plainNumber = true;
    bar::setScore(&b, 123 * 256);
    EXPECT_STREQ(bar::scoreText(&b).number, "000123");

    // The caption fits the text plate, centred on x 27, in every language;
    // the widest score with its label fits beside it.
    b.plainNumber = false;
    // Marks the bar as changed by hand, since plainNumber was written directly and not through a
    // call that could do so.
    b.dirty = true;
    bar::draw(&b);
    EXPECT_STREQ(drune::translations::getText(txtScore, 0), "score");
    for (uint8_t language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        // Text is measured in the font set at that moment, so the caption's font has to be chosen
        // before its width is asked for.
        tte_set_font(&SmallFont);
        EXPECT_LE(tte_get_text_size(drune::translations::getText(txtScore, language)).x, 2 * 27);
    }
    tte_set_font(&DialogueFont);
    // Leaves "E+" at most 21 pixels after the number, and "MAX", which has no number beside it, at
    // most 39.
    EXPECT_LE(34 + 1 + tte_get_text_size("E+").x, 56);
    EXPECT_LE(17 + tte_get_text_size("MAX").x, 56);
}

// The cases sit on the edges where a digit changes: 601 shows 11, 600 and 540 both show 10, and
// 539 shows 09. Both 60 and 1 show 01, so a running countdown does not read 00 before its end.
TEST_F(Widgets, CountdownDigitsLeadInAndEnd) {
    timer::MinigameTimer t;
    timer::initMinigameTimer(285, 8, &t);
    // Frames left after the update, and the digits shown.
    const struct {
        int64_t left, tens, ones;
    } cases[] = {{601, 1, 1}, {600, 1, 0}, {540, 1, 0}, {539, 0, 9}, {1140, 2, 0}, {60, 0, 1}, {1, 0, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The counter is set one higher because update takes one frame off before it works out the
        // digits.
        timer::setTimerCounter(&t, c.left + 1);
        timer::update(&t);
        EXPECT_EQ(t.digits[0].value, c.tens);
        EXPECT_EQ(t.digits[1].value, c.ones);
        EXPECT_EQ(timer::isFinished(&t), c.left == 0);
    }

    // A negative counter is a lead-in that counts up: from -30 it takes 30 updates to reach 0,
    // showing 00 all the while, and the timer is not finished until it gets there.
    timer::setTimerCounter(&t, -30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(timer::isFinished(&t)) << i;
        timer::update(&t);
        EXPECT_EQ(t.digits[0].value * 10 + t.digits[1].value, 0);
    }
    EXPECT_TRUE(timer::isFinished(&t));

    // A digit's tiles take its frame when it changes.
    timer::setTimerCounter(&t, 8 * 60 + 1);
    // Brings the counter to 480, so the ones digit goes from 0 to 8 and draw has a new frame to
    // copy into its tiles.
    timer::update(&t);
    timer::draw(&t);
    const korri::graphics::GfxData& g = korri::graphics::staticGfxData[korri::graphics::gfxMinigameDigits];
    const int tile = static_cast<int>(t.digits[1].sprite.attr2 & 0x7FF);
    // Compares the digit's tile memory with frame 8 of the graphics; frameSize counts 32-bit
    // words, hence the factor of 4 for bytes.
    EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(tile), korri::graphics::frameWords(g, 8),
                          g.frameSize * 4),
              0);
    timer::destroy(&t);
}

TEST_F(Widgets, ScoreLabelsRiseStopAndLeaveInOrder) {
    labels::setupScoreLabelModule();
    labels::addScoreLabel(40, 100, labels::slPlusTen, 512);
    labels::addScoreLabel(60, 100, labels::slMinusFive, 100);  // stops after 3 frames
    int frames = 0;
    // Slot 0 stays the fast label throughout, because the slow one that is removed sits behind it
    // in slot 1.
    while (!labels::isFinished(&labels::state.scoreLabels[0])) {
        labels::updateScoreLabels();
        labels::cleanUpScoreLabels(1);
        ++frames;
        if (frames == 20) {
            // The rise has its final value by frame 20, so the label stands still for the last
            // frames before it finishes at 25.
            EXPECT_EQ(labels::state.scoreLabels[0].rise, 4990);
        }
    }
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(labels::state.scoreLabels[0].rise, 4990);
    EXPECT_EQ(labels::state.count, 1);  // the slow one went first

    // Set up again: the old pool goes; a full pool drops what comes after.
    labels::setupScoreLabelModule();
    EXPECT_EQ(labels::state.count, 0);
    // Each label's x equals its place in the order of adding, so the checks below can tell which
    // labels were kept and where they moved.
    for (int i = 0; i < 40; ++i) labels::addScoreLabel(i, 0, labels::slPlusFive, 512);
    EXPECT_EQ(labels::state.count, labels::kPoolSize);
    EXPECT_EQ(labels::state.scoreLabels[labels::kPoolSize - 1].x, labels::kPoolSize - 1);
    // A lifetime of 0 makes this one label finished, leaving a gap in the middle of the pool for
    // the clean-up to close.
    labels::state.scoreLabels[3].lifetime = 0;
    labels::cleanUpScoreLabels(0);
    EXPECT_EQ(labels::state.count, labels::kPoolSize - 1);
    EXPECT_EQ(labels::state.scoreLabels[2].x, 2);
    EXPECT_EQ(labels::state.scoreLabels[3].x, 4);  // the later ones moved down in order
    labels::destroyScoreLabelModule();
}

TEST_F(Widgets, IndicatorShowsNothingUntilToldThenItsSevenFrames) {
    ind::MinigameIndicator m;
    ind::initIndicator(240, 120, &m);
    const int64_t before = drune::objs::objNum;
    ind::draw(&m);
    EXPECT_EQ(drune::objs::objNum, before);

    ind::indicateBad(&m);
    std::vector<int> shown;
    for (int f = 0; f < 60; ++f) {
        ind::update(&m);
        // The object count keeps growing through the loop, so it is read again before each draw;
        // if the draw leaves it unchanged, nothing was shown.
        const int64_t n = drune::objs::objNum;
        ind::draw(&m);
        if (drune::objs::objNum == n) continue;
        const int frame = drune::anims::frameNumber(drune::anims::currentEntry(m.anim));
        // A frame that stays up for several updates is noted once, while an animation that started
        // over would add 54 again and fail the comparison.
        if (shown.empty() || shown.back() != frame) shown.push_back(frame);
    }
    EXPECT_EQ(shown, (std::vector<int>{54, 55, 56, 57, 58, 59, 60}));
    EXPECT_FALSE(ind::showing(&m));
    ind::destroy(&m);
}

}  // namespace
