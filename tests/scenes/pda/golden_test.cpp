// The handheld menu through the headless harness: a stand-in level paused
// into the menu, switching apps, cycling the desktop pictures with the band
// rolling over them, the picker cutting icons at the band's edges, and the
// way back into the level. Each picture is compared with its golden.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

// The probe's words (tests/pda/probe/pda_probe.cpp).
enum Word {
    wExits, wInMenu, wAppKind, wTrueKind, wSelected, wCount, wSavedPicture, wPicture, wBandLine, wBandFrames,
    wBusy, wExiting, wReady, wWindowX, wWindowY, wKinds,
};

struct Storyboard {
    harness::Session session{PROBE_MODULE};

    int word(Word w) { return session.block().reg16(0x300 + 2 * w); }
    // Holds keys for one frame, then runs `after` frames more with none.
    void press(uint16_t keys, int after) {
        const int f = session.framesRun();
        session.run(1 + after, {{f, keys}, {f + 1, 0}});
    }
    void wait(int frames) { session.run(frames, {{session.framesRun(), 0}}); }
    void expect(const std::string& name) {
        const auto r = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                  GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(r.ok) << name << ": " << r.message;
    }
    // The first frame's keys choose the save and language.
    void begin(uint16_t setup) { session.run(3, {{0, setup}, {1, 0}}); }
    // Pause into the menu and wait until it is ready.
    void open() {
        press(hw::keyStart, 0);
        for (int i = 0; i < 60 && !word(wReady); ++i) wait(1);
        ASSERT_EQ(word(wInMenu), 1);
        ASSERT_EQ(word(wReady), 1);
    }
};

TEST(PdaGolden, NewGamePausedIntoTheMenuSwitchingAppsAndBack) {
    Storyboard s;
    s.begin(0);
    s.expect("level");

    s.press(hw::keyStart, 4);  // the fade to black has begun
    EXPECT_EQ(s.word(wInMenu), 0);
    for (int i = 0; i < 60 && !s.word(wReady); ++i) s.wait(1);
    ASSERT_EQ(s.word(wReady), 1);
    // A new game lists settings, room map, inventory and tasks; the menu
    // opens on the first, as the app it remembers (friend cards) is not listed.
    EXPECT_EQ(s.word(wCount), 4);
    EXPECT_EQ(s.word(wKinds), 9 | 6 << 4 | 2 << 8 | 3 << 12);
    EXPECT_EQ(s.word(wSelected), 0);
    EXPECT_EQ(s.word(wAppKind), 9);
    s.wait(20);
    s.expect("menu_settings");

    // gkCharge: the next icon; the old window leaves to the left, the new one
    // comes in from the right; the new icon hops.
    s.press(hw::keyL, 1);
    EXPECT_EQ(s.word(wSelected), 1);
    EXPECT_EQ(s.word(wAppKind), 9);  // still sliding out
    s.expect("switch_right_leaving");
    for (int i = 0; i < 30 && s.word(wAppKind) != 6; ++i) s.wait(1);
    EXPECT_EQ(s.word(wAppKind), 6);
    s.wait(2);
    s.expect("switch_right_entering");
    s.wait(30);
    EXPECT_EQ(s.word(wWindowX), 40 + 256);
    s.expect("menu_room_map");

    // gkLook twice: back to settings, then at the row's end nothing moves.
    s.press(hw::keyR, 40);
    EXPECT_EQ(s.word(wSelected), 0);
    EXPECT_EQ(s.word(wAppKind), 9);
    s.press(hw::keyR, 20);
    EXPECT_EQ(s.word(wSelected), 0);
    EXPECT_EQ(s.word(wAppKind), 9);

    // The exit: a fade to black, the level, then its fade back in and the
    // exit procedure, once.
    s.press(hw::keyStart, 4);
    EXPECT_EQ(s.word(wExiting), 1);
    s.expect("exit_fading");
    for (int i = 0; i < 60 && s.word(wExiting); ++i) s.wait(1);
    EXPECT_EQ(s.word(wInMenu), 0);
    EXPECT_EQ(s.word(wExits), 1);
    s.wait(5);
    EXPECT_EQ(s.word(wExits), 1);
    s.expect("level_back");

    // Opening again selects the app left last.
    s.open();
    EXPECT_EQ(s.word(wAppKind), 9);
}

TEST(PdaGolden, DesktopPicturesCycleAndTheBandRolls) {
    Storyboard s;
    s.begin(0);
    s.open();
    // Over the room map, whose window leaves the logo in its corner (the
    // settings window's would not: the logo steps aside for it).
    s.press(hw::keyL, 1);
    for (int i = 0; i < 60 && s.word(wAppKind) != 6; ++i) s.wait(1);
    ASSERT_EQ(s.word(wAppKind), 6);
    s.wait(40);
    // Seven presses of gkWeaponSwitch walk the pictures in order and back;
    // the band is shown over the fifth, whose lattice shows lines shifted.
    const int order[7] = {87, 88, 91, 89, 90, 92, 86};
    for (int i = 0; i < 7; ++i) {
        s.press(hw::keySelect, 2);
        EXPECT_EQ(s.word(wPicture), order[i]) << i;
        EXPECT_EQ(s.word(wSavedPicture), (i + 1) % 7) << i;
        s.expect("desktop_" + std::to_string(order[i]));
        if (order[i] != 90) continue;
        // Rebuilt clean every eighth frame, its edges and random lines
        // drifting in between, 8 lines lower at the next rebuild.
        for (int k = 0; k < 30 && s.word(wBandLine) < 80; ++k) s.wait(8);
        for (int k = 0; k < 8 && s.word(wBandFrames) % 8 != 1; ++k) s.wait(1);
        ASSERT_EQ(s.word(wBandFrames) % 8, 1);  // the frame just drawn was a rebuild
        s.expect("band_rebuilt");
        s.wait(3);
        s.expect("band_drifting");
        s.wait(4);
        s.expect("band_before_rebuild");
        s.wait(1);
        s.expect("band_rebuilt_lower");
    }
}

TEST(PdaGolden, PickerCutsIconsAtTheBandAndShowsNewApps) {
    Storyboard s;
    s.begin(hw::keyA);
    s.open();
    EXPECT_EQ(s.word(wCount), 8);
    EXPECT_EQ(s.word(wSelected), 2);  // friend cards, the app a first opening selects
    s.wait(20);
    s.expect("picker_full_row");
    // Walk right to the media player, granted but not installed: it reads
    // as the new app.
    for (int i = 0; i < 4; ++i) s.press(hw::keyL, 1);
    EXPECT_EQ(s.word(wSelected), 6);
    s.wait(3);
    s.expect("picker_scrolling_cut");
    for (int i = 0; i < 60 && s.word(wAppKind) != 8; ++i) s.wait(1);
    EXPECT_EQ(s.word(wAppKind), 8);
    EXPECT_EQ(s.word(wTrueKind), 5);
    s.wait(40);
    s.expect("picker_new_app");
    s.press(hw::keyL, 40);
    s.expect("picker_last_icon");
}

TEST(PdaGolden, LabelPlatesInArabicAndChinese) {
    {
        Storyboard s;
        s.begin(hw::keyB);
        s.open();
        s.wait(20);
        s.expect("menu_arabic");
    }
    {
        Storyboard s;
        s.begin(hw::keySelect);
        s.open();
        s.wait(20);
        s.expect("menu_chinese");
    }
}

}  // namespace
