// The end of a mission's backdrop: what its opening sets (places, the
// players' colours, the timer, the play time), the halves closing from half
// a second on by an eighth of the way a frame, the change to the results
// only once both have met, and the columns of the pattern it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <vector>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "game_test.h"
#include "korri/kit/oam.h"
#include "korri/platform.h"
#include "minigames/general/realtime_timer.h"
#include "systems/playerpalettes.h"
#include "systems/resultstransition.h"
#include "wendle/savedata.h"

namespace {

namespace rtx = systems::resultstransition;
namespace pp = systems::playerpalettes;
namespace rt = minigames::general::realtime_timer;

class ResultsTransition : public test::GameTest {
protected:
    // The host clock moves on before the systems update, so an update and the checks after it see
    // the same timer value. Nothing is drawn here.
    void frame() {
        host.perfTime += 1.0 / 60.0;
        drune::systems::updateSystems();
    }
    // Bits 16 to 19 of the backdrop's attr2 choose one of 16 banks of 16 colours: with bank 3,
    // colour 1 is entry 3 * 16 + 1 = 49. The system must be open, since its attr2 is read.
    static uint16_t bankColour(int i) {
        const uint32_t attr2 = rtx::state.resultsTransitionSys->backdropAttr2;
        return korriMem()->objPalMem[(attr2 >> 16 & 15) * 16 + i];
    }
};

// Positions are in 1/256 pixel. From -4096 to 40960 is 45056, an eighth of which is 5632 (22
// pixels), giving 1536. At a distance of 1000 an eighth is only 125, so the least step of 256
// applies; at 100 even that would overshoot, so the result is the target itself.
TEST(ResultsTransitionMove, AnEighthOfTheWayAtLeastAPixelNeverPast) {
    struct Case {
        int32_t from, to, after;
    };
    const Case cases[] = {
        {-4096, 40960, -4096 + 45056 / 8},  // an eighth of 176 px
        {86016, 40960, 86016 - 45056 / 8},  // the right half, leftward
        {40960 - 1000, 40960, 40960 - 1000 + 256},  // a pixel at least
        {40960 - 100, 40960, 40960},                // not past the target
        {40960 + 100, 40960, 40960},
        {40960, 40960, 40960},
    };
    for (const Case& c : cases) EXPECT_EQ(rtx::moveToward(c.from, c.to), c.after) << c.from << " to " << c.to;
}

TEST_F(ResultsTransition, OpeningPlacesTheHalvesTintsThemAndStopsTheClocks) {
    struct Case {
        int64_t hero, robot;  // chosen palettes
        int64_t heroShown, robotShown;
    };
    const Case cases[] = {{0, 0, 0, 0}, {5, 3, 5, 3}, {99, -1, 0, 0}};  // out of range: palette 0
    for (const Case& c : cases) {
        restartModules();
        pp::state.playerPaletteIndex = c.hero;
        pp::state.rorovazePaletteIndex = c.robot;
        // The play time runs and the timer stands at -3 beforehand, so the paused state and the
        // 0.0 checked below can only come from the opening.
        savedata::resumePlaytime();
        host.perfTime = 50.0;
        rt::rtTimerReset(-3.0);
        rtx::openResultsTransitionSys();
        ASSERT_NE(rtx::state.resultsTransitionSys, nullptr);
        // Each half starts 176 pixels from the meeting point at 160, so equal steps bring both
        // there on the same frame.
        EXPECT_EQ(rtx::state.backdropLeftXPos, -16 * 256);
        EXPECT_EQ(rtx::state.backdropRightXPos, 336 * 256);
        EXPECT_EQ(rtx::state.backdropYScroll, 0);
        EXPECT_EQ(rtx::state.resultsTransitionSys->order, 250);
        EXPECT_EQ(rtx::state.resultsTransitionSys->flags, 0);
        EXPECT_DOUBLE_EQ(rt::rtTimerGetCurrentTime(), 0.0);
        EXPECT_TRUE(savedata::state.playtimePaused);
        EXPECT_EQ(bankColour(1), pp::playerColours(c.heroShown)[13]) << c.hero;
        EXPECT_EQ(bankColour(2), pp::rorovazeColours(c.robotShown)[12]) << c.robot;
    }
}

TEST_F(ResultsTransition, TheHalvesCloseFromHalfASecondAndTheResultsComeOnceTheyMeet) {
    host.perfTime = 10.0;
    rtx::openResultsTransitionSys();
    int frames = 0;
    // The timer decides when the wait ends, not a count of 30 frames, because sums of 1/60 are not
    // exact. The frame that passes 0.5 already moves the halves, so the check for standing still
    // leaves it out, while the scroll runs from the first frame.
    while (rt::rtTimerGetCurrentTime() <= 0.5) {
        frame();
        ++frames;
        EXPECT_EQ(rtx::state.backdropYScroll, -256 * frames);
        if (rt::rtTimerGetCurrentTime() <= 0.5) {
            EXPECT_EQ(rtx::state.backdropLeftXPos, -16 * 256) << frames;
            EXPECT_EQ(rtx::state.backdropRightXPos, 336 * 256) << frames;
        }
    }
    // Just one step has been taken by now.
    EXPECT_EQ(rtx::state.backdropLeftXPos, rtx::moveToward(-16 * 256, 160 * 256));
    EXPECT_EQ(rtx::state.backdropRightXPos, rtx::moveToward(336 * 256, 160 * 256));
    while (rtx::state.backdropLeftXPos != 160 * 256 || rtx::state.backdropRightXPos != 160 * 256) {
        EXPECT_EQ(drune::scenes::deferredFn, nullptr) << "the halves have not met";
        frame();
        // The count includes the frames of the wait; the limit ends the test if the halves never
        // meet.
        ASSERT_LT(++frames, 200);
    }
    EXPECT_NE(drune::scenes::deferredFn, nullptr) << "the change to the results";
    drune::scenes::deferredFn = nullptr;  // the results scene is not in this test
}

TEST_F(ResultsTransition, EachHalfDrawsColumnsOfThePatternItsEdgeFirst) {
    rtx::openResultsTransitionSys();
    const uint32_t tile = rtx::state.resultsTransitionSys->backdropAttr2 & 0x7FF;
    // The order matches the tiles: each picture takes 64 of the pattern's 256, so an offset of 200
    // gives 200 / 64 = 3, rightEdge.
    enum Frame { leftFill, leftEdge, rightFill, rightEdge };
    struct Sprite {
        int x, y, frame;
        // Compares x, then y, then frame, for both the sorting and the equality check below.
        auto operator<=>(const Sprite&) const = default;
    };
    struct Case {
        const char* what;
        int32_t left, right, scroll;  // pixels
        std::vector<int> columns;     // x, the edge's first
        std::vector<int> rows;        // y
        int rightColumns;             // of the columns, the right half's (the last ones)
    };
    // Columns and rows are 64 pixels apart. The left edge column sits 48 left of its half's
    // position, the right one 16 left: at 160 these are 112 and 144. Opened, they fall at -64 and
    // 320, just off the screen. A scroll of -70 puts the first row at -70 + 64 = -6; at a multiple
    // of 64 the rows begin at -64.
    const Case cases[] = {
        {"open: nothing on the screen", -16, 336, 0, {}, {}, 0},
        {"met", 160, 160, 0, {112, 48, -16, 144, 208, 272}, {-64, 0, 64, 128}, 3},
        {"scrolled 70 px up, the right half still off", 100, 336, -70, {52, -12}, {-6, 58, 122}, 0},
        {"the right half alone in", -16, 300, -64, {284}, {-64, 0, 64, 128}, 1},
    };
    for (const Case& c : cases) {
        rtx::state.backdropLeftXPos = c.left * 256;
        rtx::state.backdropRightXPos = c.right * 256;
        rtx::state.backdropYScroll = c.scroll * 256;
        drune::objs::oamUpdate();
        drune::systems::drawSystems();
        std::vector<Sprite> drawn, expected;
        // Entries are taken from the top of the table downwards, so those from objNum up belong to
        // this draw.
        for (int64_t k = drune::objs::objNum; k < drune::objs::kObjCount; ++k) {
            const OBJ_ATTR& e = korri::kit::oamMem()[k];
            const uint32_t t = e.attr2 & 0x7FF;
            if (t < tile || t >= tile + 256) continue;
            // The coordinates are signed 16-bit values in the upper halves; without the cast -16
            // would read as 65520.
            drawn.push_back({static_cast<int16_t>(e.attr1 >> 16), static_cast<int16_t>(e.attr0 >> 16),
                             static_cast<int>((t - tile) / 64)});
        }
        const int leftColumns = static_cast<int>(c.columns.size()) - c.rightColumns;
        for (int i = 0; i < static_cast<int>(c.columns.size()); ++i) {
            const bool right = i >= leftColumns;
            // The left half's columns come first, so index leftColumns is the right half's edge.
            // With no left columns both conditions name index 0, which counts as right.
            const bool edge = i == 0 || i == leftColumns;
            const int frame = right ? (edge ? rightEdge : rightFill) : (edge ? leftEdge : leftFill);
            for (int y : c.rows) expected.push_back({c.columns[i], y, frame});
        }
        // Sorting both lists leaves the order of drawing out of the comparison.
        std::sort(drawn.begin(), drawn.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(drawn, expected) << c.what;
    }
}

}  // namespace
