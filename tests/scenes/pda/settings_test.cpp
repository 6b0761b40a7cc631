// The settings app in the handheld menu, in-process on a fake block with a
// fake keyboard: its rows and lines, the wrap-around list, option changes and
// the quiet second before the options are saved, the controls popup in its
// place, and leaving the game.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "configprocs.h"
#include "drune/audio.h"
#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "fake_input.h"
#include "korri/input.h"
#include "korri/tte/writer.h"
#include "pda_fixture.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/overlay/controlspopup.h"
#include "toasts.h"

namespace {

namespace pda = scenes::pda;
namespace app = scenes::pda::app_settings;
namespace common = scenes::pda::pdacommon;
namespace statbox = scenes::pda::widget_statbox;
namespace cp = systems::overlay::controlspopup;
using savedata::opts;

// Key codes of the fake keyboard, for tapKey. The handheld's own keys go through tapHandheld as a
// bit mask instead.
constexpr int32_t kConfirmKey = 'z', kEscape = 27, kReturn = 13;

void nothing() {}
// A scene that does nothing, in the place of the level: the menu opens over it as a subscene and
// hands control back to it on leaving.
constexpr drune::scenes::SceneObj kLevel = {.show = nothing, .hide = nothing, .update = nothing, .draw = nothing};

// Drives the whole menu frame by frame: SetUp puts known options and an empty level in place, open
// brings up the settings app, and step runs each frame after that. The tests count frames against
// the 60 of the delayed save, so it matters whether a helper takes one frame or two.
class Settings : public pdatest::PdaTest {
protected:
    test::FakeInput input;

    void SetUp() override {
        PdaTest::SetUp();
        input.install(host);
        openFaderSys();
        drune::scenes::setScene(&kLevel);
        drune::scenes::updateScene();
        // The expected lines and volumes in the tests start from these values, such as the music
        // at 35 and the sounds already at their limit of 100.
        opts.language = 0;
        opts.flashing = 0;
        opts.difficulty = 2;
        opts.pixelScale = 4;
        opts.fullscreen = 1;
        opts.musicStyle = 0;
        opts.musicVolume = 35;
        opts.soundVolume = 100;
        host.mem().videoSettings.fullscreen = 1;  // the runner shows the options' fullscreen
        // In a level the story has been saved (on arrival, say): the image is there.
        savedata::activeSavFileIndex = 0;
        ASSERT_TRUE(savedata::save());
        // Forgets the write made by the save above, so that saved() and the lists of writes show
        // only what a test causes.
        host.writes.clear();
    }

    // One frame of the game with these handheld and keyboard keys held.
    void step(uint16_t handheld = 0, std::set<int32_t> keys = {}) {
        input.hold(std::move(keys));
        host.holdKeys(handheld);
        // The keys are read before the scene updates, so the menu acts on them in the same frame.
        korri::input::readKeys();
        korri::input::updateRepeater();
        gameinput::updateGameInput();
        drune::scenes::updateScene();
        drune::audio::updateAudio();
        // Runs after the scene, so a change made in this frame is noticed in this frame and the
        // frame counts towards the 60.
        configprocs::detectConfigChanges();
        drune::scenes::drawScene();
        drune::objs::oamUpdate();
        // Cleared by hand each frame, so the count of button icons doesn't grow from one frame to
        // the next.
        systems::uibuttons::iconCount = 0;
        input.roll();
    }
    void idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) step();
    }
    // Takes two frames, one with the keys down and one without, so that the next tap is a fresh
    // press and not a held key. Tests that count frames exactly use step for the change itself.
    void tapHandheld(uint16_t keys) {
        step(keys);
        step();
    }
    void tapKey(int32_t key) {
        step(0, {key});
        step();
    }

    // The menu opened on the settings app and the window in place.
    void open() {
        // Chosen before the subscene begins, so the menu opens on this app without moving through
        // the picker.
        pda::pda_setTrueAppKind(pda::pakSettings);
        drune::systems::fader::setFade(256);
        drune::scenes::beginSubscene(&pda::Pda);
        // Waits for both the app and the menu around it, at most 80 frames. The pointer is tested
        // first because the app's variables don't exist until it opens.
        for (int i = 0; i < 80 && !(app::vars && app::vars->appState == app::asActive && pda::vars->ready); ++i) idle();
        ASSERT_NE(app::vars, nullptr);
        ASSERT_EQ(app::vars->appState, app::asActive);
        effects();
    }
    // The row in the whole list: the cursor counts from the top of the window, which itself starts
    // scrollOffset rows down. The last row is 4 + 5 = 9.
    static int64_t row() { return app::scrollOffset + app::cursorIndex; }
    // Taps towards the target without wrapping, two frames a tap, then drops the sounds of the
    // moves. Going from row 7 to row 9 costs four frames of a running save delay.
    void goToRow(int64_t target) {
        for (int i = 0; i < 20 && row() != target; ++i) tapHandheld(row() < target ? hw::keyDown : hw::keyUp);
        ASSERT_EQ(row(), target);
        effects();
    }
    static std::string line(int i) { return app::vars->rows[i].line; }
    // Looks at the writes since the list was last cleared, so a test clears it before asking about
    // a second save.
    bool saved() const {
        for (const std::string& name : host.writes)
            if (name == "options.ini") return true;
        return false;
    }
    // A file of the save folder as last written.
    std::string file(const std::string& name) const {
        // The files are kept by path, so the end of the path is compared, slash included. For
        // "x/options.ini", 13 characters, the comparison starts at 13 - 11 - 1 = 1. The length
        // test comes first because the subtraction would wrap on a shorter path.
        for (const auto& [path, bytes] : host.files)
            if (path.size() > name.size() && path.compare(path.size() - name.size() - 1, std::string::npos,
                                                         "/" + name) == 0)
                return bytes;
        // An empty result means that no such file was written; a search in it then fails the test.
        return {};
    }
};

TEST_F(Settings, TheRowsShowEveryOptionWithItsValue) {
    open();
    const char* expected[app::kRowCount] = {
        "LANGUAGE: ENGLISH", "FLASHING: LOW", "DIFFICULTY: HARD", "CONTROLS",   "VIDEO SCALE: 4",
        "FULLSCREEN: ON",    "MUSIC STYLE: GBA", "MUSIC: 35%",   "SOUNDS: 100%", "EXIT GAME",
    };
    ASSERT_EQ(app::vars->rowCount, app::kRowCount);
    // Ten rows in a window of six leave four steps of scrolling.
    EXPECT_EQ(app::timesToScroll, 4);
    for (int i = 0; i < app::kRowCount; ++i) EXPECT_EQ(line(i), expected[i]) << i;
    // Only the option rows change by left and right; two rows act on confirm.
    for (int i = 0; i < app::kRowCount; ++i) {
        const app::SettingsRow& r = app::vars->rows[i];
        // Rows 3 and 9, the controls and the exit, have no value to change. They carry only an
        // activate handler, and the option rows only left and right.
        const bool option = i != 3 && i != 9;
        EXPECT_EQ(r.left != nullptr, option) << i;
        EXPECT_EQ(r.right != nullptr, option) << i;
        EXPECT_EQ(r.activate != nullptr, !option) << i;
    }
}

TEST_F(Settings, OtherLanguagesTakeTheirSeparatorAndArabicItsNumbersInReadingOrder) {
    struct Case {
        uint8_t language;
        const char* musicLine;  // with the volume 35
    };
    // Language 1 puts a space before the colon. In Arabic, language 6, the stored line still has
    // the number after the separator with its digits in order.
    const Case cases[] = {{1, " : 35%"}, {7, ": 35%"}, {6, ": 35%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        opts.language = c.language;
        pda::pda_setTrueAppKind(pda::pakSettings);
        drune::scenes::beginSubscene(&pda::Pda);
        idle(2);
        ASSERT_NE(app::vars, nullptr);
        const std::string music = drune::translations::getText(txtOptMusicVol, c.language);
        EXPECT_EQ(line(7), music + c.musicLine);
        // Starts each language from a fresh fixture. The pair is called in this order so that the
        // framework's own TearDown still finds a fixture that was set up.
        TearDown();
        SetUp();
    }
}

TEST_F(Settings, HoldingDownStopsOnTheLastRowAndAFreshPressWraps) {
    open();
    step(hw::keyDown);
    for (int i = 0; i < 80; ++i) step(hw::keyDown);  // held: repeats run to the end and stay there
    EXPECT_EQ(app::cursorIndex, 5);
    EXPECT_EQ(app::scrollOffset, 4);
    // Row 0 to row 9 is nine steps with one sound each; the rest of the 81 held frames add none.
    EXPECT_EQ(effects(), std::vector<int>(9, 47)) << "five moves and four scrolls, then nothing";
    // The key has to be let go for a frame, since only a fresh press wraps.
    step();
    tapHandheld(hw::keyDown);
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(app::scrollOffset, 0);
    tapHandheld(hw::keyUp);  // and the other way
    EXPECT_EQ(app::cursorIndex, 5);
    EXPECT_EQ(app::scrollOffset, 4);
    EXPECT_EQ(effects(), (std::vector<int>{47, 47}));
}

TEST_F(Settings, ChangingTheLanguageRebuildsEveryRowAndThePickerLabelAtOnce) {
    open();
    step(hw::keyRight);
    EXPECT_EQ(opts.language, 1);
    for (int i = 0; i < app::kRowCount; ++i)
        EXPECT_EQ(std::string(line(i)).find(drune::translations::getText(app::vars->rows[i].text, 1)), 0u) << i;
    // In this language the row is the translated text alone, with no value added after it.
    EXPECT_EQ(line(0), drune::translations::getText(txtOptLanguage, 1));
    EXPECT_STREQ(pda::vars->picker.label.text, drune::translations::getText(txtAppSettings, 1));
    EXPECT_EQ(effects(), std::vector<int>{47});
    step(hw::keyLeft);
    EXPECT_EQ(opts.language, 0);
    EXPECT_EQ(line(0), "LANGUAGE: ENGLISH");
}

TEST_F(Settings, TheOptionsAreSavedAQuietSecondAfterTheLastChange) {
    open();
    goToRow(7);
    step(hw::keyLeft);
    EXPECT_EQ(opts.musicVolume, 30);
    EXPECT_EQ(line(7), "MUSIC: 30%");
    EXPECT_EQ(effects(), std::vector<int>{47});
    // Thirty frames is half the delay, so the first change is still waiting when the second comes.
    idle(30);
    step(hw::keyLeft);  // a second change starts the second again
    EXPECT_EQ(opts.musicVolume, 25);
    // With the change's own frame this makes 59. Had the first change kept its count, its 60th
    // frame would have fallen within these 58 and the options would be saved already.
    idle(58);
    EXPECT_FALSE(saved());
    idle();
    EXPECT_TRUE(saved()) << "60 frames, the change's own counted";
    // The save goes before the options, and each is written once.
    EXPECT_EQ(host.writes, (std::vector<std::string>{"wendle.sav", "options.ini"}));
    EXPECT_NE(file("options.ini").find("musicVolume=25"), std::string::npos) << file("options.ini");
    host.writes.clear();
    idle(70);
    EXPECT_TRUE(host.writes.empty()) << "once";
}

TEST_F(Settings, AnOptionAtItsLimitPlaysNoSoundButIsAppliedAndSavedAgain) {
    open();
    goToRow(8);
    // Drops the earlier audio calls, so the check below sees only what this key press caused.
    audio->take();
    step(hw::keyRight);
    EXPECT_EQ(opts.soundVolume, 100);
    EXPECT_EQ(audio->only("groupVolume"), (std::vector<sfxtest::Call>{{"groupVolume", 0, 1.0f, 1, {}}}))
        << "applied all the same";
    EXPECT_TRUE(effects().empty());
    // The key press is frame 1 and these are frames 2 to 60. Pressing at the limit starts the
    // delay like a real change.
    idle(59);
    EXPECT_TRUE(saved()) << "the unchanged options are written again";
    // Below the limit the click is the confirm sound, at the new volume.
    host.writes.clear();
    step(hw::keyLeft);
    EXPECT_EQ(opts.soundVolume, 95);
    EXPECT_EQ(effects(), std::vector<int>{168});
}

TEST_F(Settings, LeavingTheMenuWithinTheSecondStillSaves) {
    open();
    goToRow(6);
    step(hw::keyRight);
    EXPECT_EQ(opts.musicStyle, 1);
    idle(5);
    EXPECT_FALSE(saved());
    tapKey(kReturn);  // player one's pause key leaves the menu
    // At most 38 frames pass from the change to the end of this loop, counting the five idle ones
    // and the tap. That is short of 60, so the write can only come from leaving.
    for (int i = 0; i < 30 && app::vars; ++i) idle();
    EXPECT_EQ(app::vars, nullptr);
    EXPECT_TRUE(saved());
    EXPECT_NE(file("options.ini").find("musicStyle=1"), std::string::npos);
}

// A save the folder does not take is told where the player is: a line under
// the rows a quiet second after the change (or as the controls close), gone
// at the next key; once the app has closed, a toast over the level.
TEST_F(Settings, ASaveThatIsNotWrittenIsToldWhereThePlayerIs) {
    open();
    // Both files are refused: the options for the first and last parts of the test, the key
    // bindings for the middle one.
    host.failWrite = {"options.ini", "gameinput.ini"};
    goToRow(7);
    step(hw::keyLeft);
    // Frame 59 of the delay, one short of the save, so there is nothing to tell yet.
    idle(58);
    EXPECT_FALSE(app::vars->notSaved);
    idle();
    EXPECT_TRUE(app::vars->notSaved) << "told with the save, a quiet second after the change";
    EXPECT_STREQ(app::vars->notSavedLine.text, drune::translations::getText(txtSettingsSaveFailed));
    idle(30);
    EXPECT_TRUE(app::vars->notSaved) << "until a key";
    tapHandheld(hw::keyDown);
    EXPECT_FALSE(app::vars->notSaved);

    goToRow(3);
    tapKey(kConfirmKey);  // CONTROLS
    for (int i = 0; i < 60 && cp::popupState != cp::psActive; ++i) idle();
    // Changes something in the popup, so that closing it has bindings to write.
    tapHandheld(hw::keyRight);  // the rumble switched
    tapKey(kEscape);
    for (int i = 0; i < 40 && app::vars->appState != app::asActive; ++i) idle();
    EXPECT_TRUE(app::vars->notSaved) << "the bindings were not written";
    tapHandheld(hw::keyUp);
    EXPECT_FALSE(app::vars->notSaved);

    // While the app was open the line under the rows did the telling, so neither failure has
    // queued a toast.
    EXPECT_FALSE(toasts::hasScheduledToast());
    step(hw::keyLeft);  // the difficulty
    tapKey(kReturn);    // the menu closes within the second
    for (int i = 0; i < 30 && app::vars; ++i) idle();
    ASSERT_EQ(app::vars, nullptr);
    ASSERT_TRUE(toasts::hasScheduledToast());
    // The entry at the read position is the next toast to be shown.
    const toasts::Toast& told = toasts::toastQueue.entries[toasts::toastQueue.read];
    EXPECT_STREQ(told.text, drune::translations::getText(txtSettingsSaveFailed));
}

TEST_F(Settings, TheControlsRowSwapsTheWindowForTheControlsPopupAndBack) {
    open();
    // Goes one row past and back, so the position to be restored is neither the first row nor the
    // end of a scroll.
    goToRow(4);
    goToRow(3);  // cursor 3, the list unscrolled
    const int64_t cursor = app::cursorIndex, scroll = app::scrollOffset;
    tapKey(kConfirmKey);
    EXPECT_EQ(effects(), std::vector<int>{168});
    // While the window changes places with the popup, the menu's input and the background
    // switching are locked, and the picker and the stat box are sent off the screen.
    EXPECT_TRUE(common::pdaInputLock);
    EXPECT_TRUE(common::disablePDABackgroundSwitching);
    EXPECT_EQ(common::appPickerTargetPos.y, common::kPickerHidden.y);
    EXPECT_EQ(statbox::curStatbox->targetY, statbox::kHideY);
    for (int i = 0; i < 30 && !cp::isActive(); ++i) idle();
    ASSERT_TRUE(cp::isActive());
    EXPECT_EQ(cp::currentPlayerId, 0);
    // The stat box returns with the popup but without its key hint, and gets the pause hint back
    // once the settings window is there again.
    EXPECT_EQ(statbox::curStatbox->targetY, statbox::kShowY);
    EXPECT_EQ(statbox::curStatbox->hintKey, statbox::kNoHint);
    // A second wait, because the popup can count as active before it has finished arriving and
    // takes keys in its own active state.
    for (int i = 0; i < 30 && cp::popupState != cp::psActive; ++i) idle();
    // The pause key does not leave the menu while the popup has the lock.
    tapKey(kReturn);
    EXPECT_FALSE(pda::pdaIsExiting);
    tapKey(kEscape);
    EXPECT_TRUE(cp::isHiding());
    EXPECT_EQ(statbox::curStatbox->targetY, statbox::kHideY);
    for (int i = 0; i < 40 && app::vars->appState != app::asActive; ++i) idle();
    EXPECT_EQ(app::vars->appState, app::asActive);
    EXPECT_FALSE(cp::isActive());
    EXPECT_FALSE(common::pdaInputLock);
    EXPECT_FALSE(common::disablePDABackgroundSwitching);
    EXPECT_EQ(common::appPickerTargetPos.y, common::kPickerShown.y);
    EXPECT_EQ(statbox::curStatbox->hintKey, gameinput::gkPause);
    // The window was built again on the way back, so the position must have outlived it.
    EXPECT_EQ(app::cursorIndex, cursor);
    EXPECT_EQ(app::scrollOffset, scroll);
}

TEST_F(Settings, ExitGameWritesAWaitingChangeThenFadesAndResets) {
    open();
    goToRow(7);
    step(hw::keyRight);
    // Two taps down, four frames, so the volume change is still waiting when the exit is
    // confirmed.
    goToRow(9);
    EXPECT_FALSE(saved());
    tapKey(kConfirmKey);
    EXPECT_TRUE(host.logged("Bye!"));
    EXPECT_TRUE(saved()) << "the change is written before the fade";
    EXPECT_TRUE(common::pdaInputLock);
    // The reset is held back until the fade has ended; asking for it at once would cut the fade
    // off.
    EXPECT_EQ(host.mem().softResetRequest, 0);
    for (int i = 0; i < 20 && !host.mem().softResetRequest; ++i) idle();
    EXPECT_EQ(host.mem().softResetRequest, 1);
    EXPECT_EQ(drune::systems::fader::fadeValue, 256);
}

TEST_F(Settings, TheRunnersFullscreenKeyRebuildsTheLines) {
    open();
    // Changes the runner's setting and not the option, as the runner's own key would. The row has
    // to follow it without a key press in the menu.
    host.mem().videoSettings.fullscreen = 0;  // the runner switched to a window
    idle(2);
    EXPECT_EQ(line(5), "FULLSCREEN: OFF");
}

TEST_F(Settings, ClosingGivesTilesPalettesAndFadeExclusionsBack) {
    // Taken before the menu opens, since the app adds bit 13 while it is up and has to leave the
    // others as they were.
    const uint64_t exclusions = drune::systems::fader::fadeExclusions;
    open();
    EXPECT_NE(drune::systems::fader::fadeExclusions & (1u << 13), 0u);
    tapKey(kReturn);
    for (int i = 0; i < 40 && drune::scenes::currentScene == &pda::Pda; ++i) idle();
    // Gives the menu's remaining clean-up time to finish before the tiles are counted.
    idle(20);
    EXPECT_EQ(app::vars, nullptr);
    EXPECT_EQ(freeTiles(), baseFree);
    EXPECT_EQ(drune::systems::fader::fadeExclusions, exclusions);
}

// Every line fits its row with the arrows beside it, in every language.
TEST_F(Settings, EveryLineFitsItsRowInEveryLanguage) {
    // A text context of its own, as no menu is opened here. The right margin of 32767 keeps long
    // lines from wrapping, so their full width is measured.
    TTC measuring;
    measuring.font = &DialogueFont;
    measuring.marginRight = 0x7FFF;
    // The scale and volume stay fixed while the loops go through languages, difficulties and
    // switches; 100 gives the volume its three digits.
    opts.pixelScale = 6;
    opts.musicVolume = 100;
    for (uint8_t l = 0; l < 8; ++l) {
        SCOPED_TRACE(static_cast<int>(l));
        opts.language = l;
        for (uint8_t difficulty : {0, 1, 2}) {
            opts.difficulty = difficulty;
            for (uint8_t on : {0, 1}) {
                opts.flashing = opts.fullscreen = on;
                opts.musicStyle = on;
                // The rows are built with no menu around them, so populateMenu must manage without
                // the menu's variables.
                pda::vars = nullptr;
                app::vars = std::make_unique<app::SettingsVars>();
                app::populateMenu();
                // Selected after the rows are built, so the measuring doesn't depend on a context
                // that populateMenu may have used.
                tte_set_context(&measuring);
                // The row is 192 pixels wide and gives up 11 on each side for the arrows, which
                // leaves 170 for the text.
                for (int i = 0; i < app::kRowCount; ++i)
                    EXPECT_LE(tte_get_text_size(line(i).c_str()).x, 192 - 2 * 11) << line(i);
                app::vars.reset();
            }
        }
        // The heading's two lines fit its tab.
        std::string heading = drune::translations::getText(txtSettingsTitle, l);
        while (!heading.empty() && heading.back() == '\n') heading.pop_back();
        // The heading is drawn in the small font. The dialogue font is put back below, because the
        // next language measures its rows with the same context.
        tte_set_font(&SmallFont);
        const POINT16 size = tte_get_text_size(heading.c_str());
        // Columns 54 to 140 inclusive are 87 pixels; Arabic has 20 fewer, so 67. The height is
        // counted the same way: 30 - 16 + 1 = 15.
        EXPECT_LE(size.x, 140 - 54 + 1 - (l == 6 ? 20 : 0));
        EXPECT_LE(size.y, 30 - 16 + 1);
        tte_set_font(&DialogueFont);
    }
}

}  // namespace
