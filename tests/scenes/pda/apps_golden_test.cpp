// The inventory, tasks and media player apps in the handheld menu through
// the headless harness with scripted keys, in English and Arabic: the first
// page of items and the second with its knob lower, the task list, and the
// track list with a track playing; and the room map.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/temp_files.h"

namespace {

enum Word { wInMenu = 1, wAppKind = 2, wSelected = 4, wReady = 12, wPhase = 20, wPlaying = 21, wStep = 22 };
constexpr int kInventory = 2, kTasks = 3, kMinesweeper = 4, kMediaPlayer = 5, kRoomMap = 6;
constexpr int kActive[] = {0, 0, 5, 4, 5, 4, 7};  // by app kind: the phase that reads the keys

struct InFolder {
    explicit InFolder(const std::string& path) {
        std::filesystem::current_path(path);
        std::filesystem::create_directories("saves/default");
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
};

struct Storyboard {
    explicit Storyboard(uint16_t setup) { session.run(3, {{0, setup}, {1, 0}}); }
    test::TempDir folder;
    InFolder inFolder{folder.path};
    harness::Session session{PROBE_MODULE};

    int word(Word w) { return session.block().reg16(0x300 + 2 * w); }
    void press(uint16_t keys, int after = 1) {
        const int f = session.framesRun();
        session.run(1 + after, {{f, keys}, {f + 1, 0}});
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
    // Pause into the menu, then along the picker (L: the next icon, R: the
    // one before) to the app.
    void openOn(int kind, uint16_t along = hw::keyL) {
        if (word(wInMenu) != 1) press(hw::keyStart, 0);
        ASSERT_TRUE(until([&] { return word(wInMenu) == 1 && word(wReady) == 1; }));
        for (int i = 0; i < 10 && word(wAppKind) != kind; ++i) {
            press(along, 1);
            until([&] { return word(wAppKind) == kind; }, 12);
        }
        ASSERT_TRUE(until([&] { return word(wAppKind) == kind && word(wPhase) == kActive[kind]; }));
        wait(12);  // the cursor settles
    }
};

void storyboard(uint16_t language, const std::string& suffix) {
    Storyboard s(hw::keyL | language);
    s.openOn(kInventory);
    s.expect("inventory_" + suffix);
    for (int i = 0; i < 4; ++i) s.press(hw::keyDown, 2);  // row 1 of the second page
    s.press(hw::keyRight, 2);
    s.wait(10);
    s.expect("inventory_" + suffix + "_page2");

    s.press(hw::keyL, 1);
    ASSERT_TRUE(s.until([&] { return s.word(wAppKind) == kTasks && s.word(wPhase) == kActive[kTasks]; }));
    s.wait(12);
    s.expect("tasks_" + suffix);

    s.openOn(kMediaPlayer);
    s.press(hw::keyDown, 2);
    s.press(hw::keyDown, 2);
    s.press(hw::keyA, 2);
    EXPECT_EQ(s.word(wPlaying), 1);
    s.wait(4);
    s.expect("media_" + suffix + "_playing");
}

// The sweeper: the first message with its key, a game begun (the pressed
// cell, then the opened region), a flag, and the board cleared by Select.
void sweeper(uint16_t language, const std::string& suffix) {
    Storyboard s(hw::keyL | language);
    s.openOn(kMinesweeper);
    s.expect("sweeper_" + suffix + "_start");
    const int f = s.session.framesRun();
    s.session.run(3, {{f, hw::keyA}});
    s.expect("sweeper_" + suffix + "_pressed");
    s.press(0, 30);
    s.press(hw::keyRight, 2);
    s.press(hw::keyRight, 2);
    s.press(hw::keyDown, 2);
    s.press(hw::keyB, 12);
    s.expect("sweeper_" + suffix + "_playing");
    s.press(hw::keySelect, 8);
    s.expect("sweeper_" + suffix + "_clearing");
}

// The installer: the present waiting, bouncing after the poke, opened with
// the icon on the bar over the starburst, and the installed app come in.
void installer(uint16_t language, const std::string& suffix) {
    Storyboard s(language);  // the media player granted, not installed
    s.press(hw::keyStart, 0);
    ASSERT_TRUE(s.until([&] { return s.word(wInMenu) == 1 && s.word(wReady) == 1; }));
    for (int i = 0; i < 10 && s.word(wAppKind) != 8; ++i) s.press(hw::keyL, 12);
    ASSERT_TRUE(s.until([&] { return s.word(wStep) == 1; }));
    s.wait(20);
    s.expect("installer_" + suffix + "_waiting");
    s.press(hw::keyA, 100);
    s.expect("installer_" + suffix + "_bouncing");
    ASSERT_TRUE(s.until([&] { return s.word(wStep) == 3; }, 300));
    s.wait(30);
    s.expect("installer_" + suffix + "_squashing");
    ASSERT_TRUE(s.until([&] { return s.word(wStep) == 4; }, 300));
    s.wait(8);
    s.expect("installer_" + suffix + "_opening");
    ASSERT_TRUE(s.until([&] { return s.word(wStep) == 5; }, 300));
    s.wait(10);
    s.expect("installer_" + suffix + "_installed");
    s.press(hw::keyA, 1);
    ASSERT_TRUE(s.until([&] { return s.word(wAppKind) == kMediaPlayer && s.word(wPhase) == kActive[kMediaPlayer]; }, 300));
    s.wait(10);
    s.expect("installer_" + suffix + "_done");
}

// The room map: a level's discovered rooms with their icons, the view
// scrolled a little with the pad; and with no level, the static, "No Signal"
// and "???".
TEST(AppsGolden, RoomMap) {
    Storyboard s(hw::keyL | hw::keyA | hw::keyR);
    s.openOn(kRoomMap, hw::keyR);
    s.expect("roommap_en");
    const int f = s.session.framesRun();
    s.session.run(12, {{f, hw::keyLeft}, {f + 10, 0}});
    s.wait(20);
    s.expect("roommap_en_scrolled");
}

TEST(AppsGolden, RoomMapArabic) {
    Storyboard s(hw::keyL | hw::keyB | hw::keyR);
    s.openOn(kRoomMap, hw::keyR);
    s.expect("roommap_ar");
}

TEST(AppsGolden, RoomMapWithoutAMap) {
    Storyboard s(hw::keyL | hw::keyA | hw::keyDown);
    s.openOn(kRoomMap, hw::keyR);
    s.expect("roommap_en_nomap");
}

TEST(AppsGolden, InstallerEnglish) { installer(hw::keyA, "en"); }
TEST(AppsGolden, InstallerArabic) { installer(hw::keyB, "ar"); }

TEST(AppsGolden, SweeperEnglish) { sweeper(hw::keyA, "en"); }
TEST(AppsGolden, SweeperArabic) { sweeper(hw::keyB, "ar"); }

TEST(AppsGolden, English) { storyboard(hw::keyA, "en"); }
TEST(AppsGolden, Arabic) { storyboard(hw::keyB, "ar"); }

}  // namespace
