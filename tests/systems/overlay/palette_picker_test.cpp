// The palette picker: its slide, the live preview as the cursor moves, the
// three ways out (confirm and cancel keep the choice, pause puts the old
// palette back) and a picker closed before it has finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "korri/tte/chr4c.h"
#include "overlay_fixture.h"
#include "systems/overlay/palettepicker.h"
#include "systems/playerpalettes.h"

namespace overlaytest {
namespace {

namespace picker = systems::overlay::palettepicker;
namespace palettes = systems::playerpalettes;

// One entry for each completion call. It outlives a test, so SetUp empties it, and tests that open
// several pickers clear it between them.
std::vector<std::string> gTrace;
void completed() { gTrace.push_back("completed"); }

class PalettePicker : public OverlayTest {
protected:
    // The saved palette and the applied one both start at 4, set after the save's reset so that it
    // can't overwrite them. The tests then watch the two numbers move apart or together.
    void SetUp() override {
        OverlayTest::SetUp();
        gTrace.clear();
        savedata::reset(false);
        savedata::sav.playerPalette = 4;
        palettes::state.playerPaletteIndex = 4;
    }
    static void tap(gameinput::GameKey key) {
        press(0, 1u << key);
        frame();
        releaseAll();
        drune::audio::countDownSoundCooldown();
        drune::audio::countDownSoundCooldown();
    }
    // A menu key newly pressed for one frame.
    static void menu(korri::input::KeyIndex k) {
        // The previous state is zeroed before the frame, so the same key twice in a row counts as
        // two fresh presses.
        korri::input::keyCurrState = static_cast<uint16_t>(1u << k);
        korri::input::keyPrevState = 0;
        frame();
        korri::input::keyCurrState = 0;
        korri::input::keyPrevState = 0;
    }
    static void untilActive() {
        // Opening takes 16 frames (two to build and show, 14 to slide), so 40 is only a stop for a
        // picker that never gets there. The assertion's failure returns from this helper alone;
        // the calling test runs on.
        for (int i = 0; i < 40 && picker::state.pickerState != picker::psActive; ++i) frame();
        ASSERT_EQ(picker::state.pickerState, picker::psActive);
    }
};

TEST_F(PalettePicker, ItSlidesInSlowingNearTheMiddleAndOutAgain) {
    ov::showPalettePickerPopup(completed);
    frame(2);  // built, shown
    std::vector<int> xs;
    // The size limit ends the loop if the slide never does, and the comparison below then fails
    // instead of the test hanging.
    while (picker::state.pickerState == picker::psSlidingIn && xs.size() < 30) {
        frame();
        xs.push_back(picker::state.panelPos.x);
    }
    // Positions in 256ths of a pixel. The steps shrink from 28 pixels to 14, 7 and then 5 four
    // times; from there each is half as long again as the last: 1664, 2496, 3744, 5616, 8424. The
    // next would be 12636, but only 11592 remain to the resting place at 48 pixels, so the last
    // step is cut to that.
    const std::vector<int> in = {248 * 256, 220 * 256, 206 * 256, 199 * 256, 194 * 256, 189 * 256, 184 * 256,
                                 179 * 256, 44160,     41664,     37920,     32304,     23880,     12288};
    EXPECT_EQ(xs, in);
    // Cells are 12 pixels apart, so column 4 of row 0 lies at 48.
    EXPECT_EQ(picker::state.cursorPos, (drune::types::Vec2i{48 * 256, 0})) << "on palette 4";
    EXPECT_EQ(drune::scenes::display & 0x4100, 0x4100);
    EXPECT_EQ(drune::systems::nextPauseVal, 0) << "play goes on";
    tap(gameinput::gkConfirm);
    int frames = 0;
    // The frame run inside tap is not in this count.
    while (gTrace.empty() && frames < 40) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15) << "14 frames out, then the completion";
    EXPECT_EQ(picker::state.panelPos, picker::kHiddenPos);
    EXPECT_EQ(drune::scenes::display & 0x4100, 0);
    frame(3);
    EXPECT_EQ(gTrace.size(), 1u) << "once";
}

TEST_F(PalettePicker, TheCursorPreviewsEachPaletteAndStopsAtTheGridsEdges) {
    ov::showPalettePickerPopup(completed);
    untilActive();
    struct Move {
        korri::input::KeyIndex key;
        int64_t index;
    };
    // From palette 4: Right twice runs on into the next row; Up at row 0
    // and Down at row 3 do nothing; Left at 0 does nothing.
    const Move moves[] = {{korri::input::kiRight, 5}, {korri::input::kiRight, 6}, {korri::input::kiUp, 0},
                          {korri::input::kiUp, 0},    {korri::input::kiLeft, 0},  {korri::input::kiDown, 6},
                          {korri::input::kiDown, 12}, {korri::input::kiDown, 18}, {korri::input::kiDown, 18},
                          {korri::input::kiRight, 19}};
    // Both numbers are checked after each key, since the cursor's index and the applied palette
    // are stored apart and have to move together.
    for (const Move& m : moves) {
        menu(m.key);
        EXPECT_EQ(picker::palIndexSelected, m.index);
        EXPECT_EQ(palettes::state.playerPaletteIndex, m.index) << "the character takes it at once";
    }
    // Six palettes to a row: 19 is row 3, column 1, so 12 pixels across and 36 down. The target is
    // set with the key; the drawn position gets six more frames to reach it.
    EXPECT_EQ(picker::state.cursorTarget, (drune::types::Vec2i{12 * 256, 36 * 256}));
    frame(6);
    EXPECT_EQ(picker::state.cursorPos, picker::state.cursorTarget);
    EXPECT_EQ(savedata::sav.playerPalette, 4) << "the save waits for the choice";
}

// The title and the name of every palette, as the cursor walks the grid,
// show whole in every language: no pixel of them falls off their regions.
TEST_F(PalettePicker, TheTitleAndEveryPalettesNameShowWholeInEveryLanguage) {
    for (uint8_t language = 0; language < 8; ++language) {
        SCOPED_TRACE(int{language});
        setLanguage(language);
        // Starting from 0, one Right fewer than the number of palettes visits each of them.
        palettes::state.playerPaletteIndex = 0;
        savedata::sav.playerPalette = 0;
        ov::setOverlayImpl(ov::okNone);
        // Zeroed after the last language's picker is closed and before the new one draws, so the
        // count covers this language alone, title included.
        chr4c_lost_pixels = 0;
        ov::showPalettePickerPopup(completed);
        untilActive();
        for (int i = 1; i < palettes::kPlayerPaletteCount; ++i) menu(korri::input::kiRight);
        // Shows that the walk reached the last palette; without it a stuck cursor would leave
        // names undrawn and the pixel check would still pass.
        EXPECT_EQ(picker::palIndexSelected, palettes::kPlayerPaletteCount - 1);
        EXPECT_EQ(chr4c_lost_pixels, 0u);
    }
    setLanguage(0);
}

TEST_F(PalettePicker, ConfirmAndCancelKeepTheChoiceThePauseKeyPutsTheOldOneBack) {
    struct Case {
        gameinput::GameKey key;
        int64_t applied;
        int32_t saved;
    };
    const Case cases[] = {{gameinput::gkConfirm, 7, 7}, {gameinput::gkCancel, 7, 7}, {gameinput::gkPause, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        savedata::sav.playerPalette = 4;
        palettes::state.playerPaletteIndex = 4;
        // Cleared before the overlay is reset, so a second completion from the previous case's
        // finished picker would show in the count below.
        gTrace.clear();
        ov::setOverlayImpl(ov::okNone);
        ov::showPalettePickerPopup(completed);
        untilActive();
        picker::select(7);
        tap(c.key);
        // Checked before the slide out has run: the key's own frame settles both the palette and
        // the save.
        EXPECT_EQ(palettes::state.playerPaletteIndex, c.applied);
        EXPECT_EQ(savedata::sav.playerPalette, c.saved);
        frame(20);
        EXPECT_EQ(gTrace.size(), 1u);
    }
    // Keeping the palette it had still writes the save.
    savedata::sav.playerPalette = 9;
    // The save (9) and the applied palette (4) differ on purpose; were both 4, a skipped write
    // would go unnoticed. The result also shows that the picker starts from the applied palette,
    // not the saved one.
    palettes::state.playerPaletteIndex = 4;
    ov::setOverlayImpl(ov::okNone);
    ov::showPalettePickerPopup(completed);
    untilActive();
    tap(gameinput::gkConfirm);
    EXPECT_EQ(savedata::sav.playerPalette, 4);
}

TEST_F(PalettePicker, ClosedBeforeItHasFinishedItPutsThePaletteBackAndCompletesOnce) {
    // The counts stop the picker before its first frame, after one, during the slide in (5) and
    // once active (30). Only the last gets a preview to undo.
    for (int framesBefore : {0, 1, 5, 30}) {
        SCOPED_TRACE(framesBefore);
        palettes::state.playerPaletteIndex = 4;
        gTrace.clear();
        ov::setOverlayImpl(ov::okNone);
        ov::showPalettePickerPopup(completed);
        frame(framesBefore);
        if (picker::state.pickerState == picker::psActive) picker::select(11);
        // Switching to another overlay closes the picker within the call: no frame runs before the
        // checks.
        ov::setOverlayImpl(ov::okDialogue);
        EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
        EXPECT_EQ(palettes::state.playerPaletteIndex, 4) << "no preview stays applied";
        EXPECT_EQ(savedata::sav.playerPalette, 4);
        EXPECT_EQ(drune::scenes::display & 0x4100, 0);
        EXPECT_FALSE(picker::state.held);
        // Closing again must not run the completion a second time.
        picker::close();
        EXPECT_EQ(gTrace.size(), 1u);
    }
    // A choice already confirmed stays when the picker is closed on its way out.
    gTrace.clear();
    ov::showPalettePickerPopup(completed);
    untilActive();
    picker::select(9);
    tap(gameinput::gkConfirm);
    // Only the key's own frame has run, so the picker is still sliding out and its completion is
    // due from this close.
    ov::setOverlayImpl(ov::okNone);
    EXPECT_EQ(palettes::state.playerPaletteIndex, 9);
    EXPECT_EQ(savedata::sav.playerPalette, 9);
    EXPECT_EQ(gTrace.size(), 1u);
}

}  // namespace
}  // namespace overlaytest
