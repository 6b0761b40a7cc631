// The pause popups in a stand-in level through the headless harness: the
// mission pause's grey picture and sign, gone in the frame of the key that
// resumes; the two-player pause with the settings app over the darkened
// level, closing, and play again once the window is out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/temp_files.h"

namespace {

constexpr uint32_t kOverlay = 0x300, kMissionShown = 0x302, kMpShown = 0x304, kPaused = 0x306, kAppState = 0x308,
                   kGrey = 0x30A;
constexpr uint16_t kAppActive = 4;

struct InFolder {
    explicit InFolder(const std::string& path) {
        std::filesystem::current_path(path);
        std::filesystem::create_directories("saves/default");
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
};

struct Level {
    explicit Level(uint16_t setup) { session.run(3, {{0, setup}, {1, 0}}); }
    test::TempDir folder;
    InFolder inFolder{folder.path};
    harness::Session session{PROBE_MODULE};

    uint16_t reg(uint32_t offset) { return session.block().reg16(offset); }
    // Holds keys for one frame, then `after` frames with none.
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
};

TEST(PauseGolden, TheMissionPauseGreysThePictureUntilPlayerOnesPauseKey) {
    Level l(hw::keyA);
    l.wait(5);
    l.expect("pause_mission_playing");
    l.press(hw::keyStart, 20);
    EXPECT_EQ(l.reg(kMissionShown), 1);
    EXPECT_EQ(l.reg(kGrey), 1);
    l.expect("pause_mission_paused");
    l.press(hw::keySelect, 2);  // player two's pause key: nothing
    EXPECT_EQ(l.reg(kMissionShown), 1);
    l.press(hw::keyStart, 0);
    EXPECT_EQ(l.reg(kMissionShown), 0);
    EXPECT_EQ(l.reg(kGrey), 0);
    EXPECT_EQ(l.reg(kPaused), 0);
    l.expect("pause_mission_resumed");  // in colour in the key's own frame
}

TEST(PauseGolden, TheTwoPlayerPauseRunsTheSettingsOverTheDarkenedLevel) {
    struct Case {
        const char* name;
        uint16_t setup;
    };
    for (const Case& c : {Case{"pause_two_player", 0}, Case{"pause_two_player_ar", hw::keyR}}) {
        SCOPED_TRACE(c.name);
        Level l(c.setup);
        l.wait(2);
        l.press(hw::keyStart, 0);
        EXPECT_EQ(l.reg(kMpShown), 1);
        for (int i = 0; i < 60 && l.reg(kAppState) != kAppActive; ++i) l.wait(1);
        l.wait(20);
        l.expect(c.name);
        if (c.setup) continue;

        l.press(hw::keyB, 3);  // player one paused: its cancel key closes
        EXPECT_EQ(l.reg(kMpShown), 1);
        EXPECT_NE(l.reg(kPaused), 0) << "play waits for the window";
        l.expect("pause_two_player_closing");
        for (int i = 0; i < 60 && l.reg(kMpShown); ++i) l.wait(1);
        EXPECT_EQ(l.reg(kPaused), 0);
        l.wait(20);
        l.expect("pause_two_player_resumed");
        EXPECT_EQ(l.reg(kOverlay), 12) << "the kind stays, hidden";
    }
}

}  // namespace
