// The settings app in the handheld menu through the headless harness, on the
// runner's own input: the window in English and Arabic, an option changed,
// the controls popup in its place with the stat box's back hint, and the
// window built again on the way back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/temp_files.h"

namespace {

enum Word { wInMenu = 1, wAppKind = 2, wSelected = 4, wReady = 12, wCursor = 16, wScroll, wAppState, wPopupState };
constexpr int kSettings = 9, kActive = 4, kPopupActive = 4;

// The working folder for a while: the runner's save folder is relative to it.
struct InFolder {
    explicit InFolder(const std::string& path) {
        std::filesystem::current_path(path);
        std::filesystem::create_directories("saves/default");
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
};

struct Storyboard {
    explicit Storyboard(uint16_t setup) {
        session.useRunnerInput();
        session.run(3, {{0, setup}, {1, 0}});
    }
    test::TempDir folder;
    InFolder inFolder{folder.path};
    harness::Session session{PROBE_MODULE};

    int word(Word w) { return session.block().reg16(0x300 + 2 * w); }
    void press(uint16_t keys, int after = 1) {
        const int f = session.framesRun();
        session.run(1 + after, {{f, keys}, {f + 1, 0}});
    }
    void key(SDL_Keycode k) {
        session.key(k, true);
        press(0, 0);
        session.key(k, false);
        press(0, 0);
    }
    void wait(int frames) { session.run(frames, {{session.framesRun(), 0}}); }
    template <class F>
    bool until(F condition, int limit = 120) {
        for (int n = 0; n < limit && !condition(); ++n) wait(1);
        return condition();
    }
    void expect(const std::string& name) {
        const auto r = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                  GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(r.ok) << name << ": " << r.message;
    }
    // Pause into the menu, then to the settings app when it is not the first shown.
    void openSettings() {
        press(hw::keyStart, 0);
        ASSERT_TRUE(until([&] { return word(wInMenu) == 1 && word(wReady) == 1; }));
        for (int i = 0; i < 8 && word(wSelected) != 0; ++i) press(hw::keyR, 1);  // gkLook: the previous icon
        ASSERT_TRUE(until([&] { return word(wAppKind) == kSettings && word(wAppState) == kActive; }));
        wait(10);
    }
};

TEST(SettingsGolden, EnglishOptionsAndTheControlsPopupInItsPlace) {
    Storyboard s(0);
    s.openSettings();
    s.expect("settings_en_top");

    for (int i = 0; i < 7; ++i) s.press(hw::keyDown);
    ASSERT_EQ(s.word(wCursor) + s.word(wScroll), 7);
    s.press(hw::keyLeft);
    s.wait(2);
    s.expect("settings_en_music");  // 65% now, the list scrolled

    for (int i = 0; i < 4; ++i) s.press(hw::keyUp);
    ASSERT_EQ(s.word(wCursor) + s.word(wScroll), 3);
    const int cursor = s.word(wCursor), scroll = s.word(wScroll);
    s.press(hw::keyA);
    ASSERT_TRUE(s.until([&] { return s.word(wPopupState) == kPopupActive; }));
    s.wait(20);  // the stat box settles
    s.expect("settings_en_controls");

    s.key(SDLK_ESCAPE);
    ASSERT_TRUE(s.until([&] { return s.word(wAppState) == kActive; }));
    EXPECT_EQ(s.word(wPopupState), 0);
    EXPECT_EQ(s.word(wCursor), cursor);
    EXPECT_EQ(s.word(wScroll), scroll);
    s.wait(20);
    s.expect("settings_en_back");
}

TEST(SettingsGolden, ArabicDrawsRightToLeftWithItsDigitsInOrder) {
    Storyboard s(hw::keyB);  // a full save in Arabic
    s.openSettings();
    s.expect("settings_ar_top");
    for (int i = 0; i < 7; ++i) s.press(hw::keyDown);
    s.press(hw::keyLeft);
    s.wait(2);
    s.expect("settings_ar_music");
}

}  // namespace
