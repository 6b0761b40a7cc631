// The front-end screens as the runner shows them, driven by scripted keys
// through the headless harness: the accessory screen detected and not, in
// three languages; the page of a copy whose save folder is in use; the debug
// menu's two pages; the licences at their top and bottom; the hidden picture
// with confetti.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "temp_files.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kScreen = 0x300, kLanguage = 0x302, kGbpStep = 0x304, kDebugPage = 0x306, kScroll = 0x308,
                   kTitle = 0x30A, kInUseStep = 0x30C;
constexpr uint16_t kResult = 5, kShown = 1;

class Screens : public ::testing::Test {
protected:
    // inUse: as the runner says when another copy of the game holds the save
    // folder (the harness itself holds no folder).
    void open(uint16_t screen, uint16_t language = 0, bool inUse = false) {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder->writeSavedOptions(0, 100, language);
        session = std::make_unique<harness::Session>(PROBE_MODULE, [inUse](hw::SharedHardwareBlock& block) {
            block.reg16(hw::reg::SAVE_FOLDER_IN_USE) = inUse ? 1 : 0;
        });
        session->block().reg16(kScreen) = screen;
        session->block().reg16(kLanguage) = language;
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void run(int frames, uint16_t keys = 0) { session->run(frames, {{session->framesRun(), keys}}); }
    void press(uint16_t key) {
        run(1, key);
        run(1);
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(Screens, AccessoryScreenSaysWhatItFoundAndWaitsForAOrB) {
    struct Case {
        const char* name;
        uint16_t language;
        bool holdDirections;
    };
    const Case cases[] = {{"gbp_not_detected_en", 0, false}, {"gbp_detected_en", 0, true},
                          {"gbp_not_detected_ar", 6, false}, {"gbp_detected_ja", 3, true},
                          {"gbp_not_detected_de", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(1, c.language);
        run(40);
        // The logo page: black, however the directions are held.
        EXPECT_EQ(session->picture().at(160, 90), 0u);
        run(1, c.holdDirections ? hw::keyUp | hw::keyDown | hw::keyLeft | hw::keyRight : 0);
        int n = 0;
        while (word(kGbpStep) != kResult && n++ < 300) run(1);
        ASSERT_EQ(word(kGbpStep), kResult);
        run(20);  // faded in
        golden(c.name);
        run(300);
        EXPECT_EQ(word(kGbpStep), kResult);
        press(hw::keyA);
        run(20);
        EXPECT_EQ(word(kTitle), 1);
        TearDown();
    }
}

// A second copy of the game on a save folder another copy holds: the boot
// shows the page that says so, in the player's language, which stays until
// A or B and then ends the program; nothing in the save folder changes.
TEST_F(Screens, ASecondCopySaysTheSaveFolderIsInUseAndCloses) {
    const struct {
        const char* name;
        uint16_t language;
    } cases[] = {{"save_folder_in_use_en", 0}, {"save_folder_in_use_ar", 6}, {"save_folder_in_use_ja", 3},
                 {"save_folder_in_use_de", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(0, c.language, true);
        static int quits;
        quits = 0;
        session->block().services.quit = [] { ++quits; };
        const auto before = test::folderState("saves/default");
        int n = 0;
        while (word(kInUseStep) != kShown && n++ < 300) run(1);
        ASSERT_EQ(word(kInUseStep), kShown);
        run(20);  // faded in
        golden(c.name);
        run(300);
        EXPECT_EQ(quits, 0);
        press(hw::keyB);
        run(20);
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(test::folderState("saves/default"), before);
        TearDown();
    }
}

TEST_F(Screens, DebugMenuShowsItsTwoPages) {
    open(2);
    run(20);
    for (int i = 0; i < 3; ++i) press(hw::keyDown);
    press(hw::keyRight);
    golden("debug_positions");
    press(hw::keyA);
    ASSERT_EQ(word(kDebugPage), 1);
    press(hw::keyA);  // All Friends
    for (int i = 0; i < 3; ++i) press(hw::keyDown);
    press(hw::keyA);  // Quick Boss Fights
    press(hw::keyDown);
    golden("debug_boosts");
}

TEST_F(Screens, LicencesAtTheirTopAndBottom) {
    open(3);
    run(40);
    golden("licences_top");
    run(1100, hw::keyDown);
    EXPECT_EQ(word(kScroll), 1004);
    golden("licences_bottom");
}

TEST_F(Screens, HiddenPictureWithConfetti) {
    open(4);
    run(70);
    for (int i = 0; i < 8; ++i) press(hw::keyA);
    run(30);
    golden("hidden_picture");
}

}  // namespace
