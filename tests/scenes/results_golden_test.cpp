// Rudodir's mission results and the repair scene as the runner shows them,
// through the headless harness: the picture sliding in, the panel opening
// and open (with and without the dancing frog apple, in English, German and
// Arabic), the panel closing, and the repair's puffs over black.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kScreen = 0x300, kLanguage = 0x302, kStep = 0x304, kLanding = 0x306;
constexpr uint16_t kAllApples = 1, kSevenApples = 2, kRepair = 3;
constexpr uint16_t kWaiting = 2, kClosing = 3;
constexpr int32_t kConfirm = 'z';

class ResultsScreens : public ::testing::Test {
protected:
    void open(uint16_t screen, uint16_t language = 0) {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->useRunnerInput();
        session->block().reg16(kScreen) = screen;
        session->block().reg16(kLanguage) = language;
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void run(int frames, uint16_t keys = 0) { session->run(frames, {{session->framesRun(), keys}}); }
    // A keyboard key held for two frames, then let go (Z: confirm).
    void press(int32_t key) {
        session->key(key, true);
        run(2);
        session->key(key, false);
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

TEST_F(ResultsScreens, AllFrogApplesFromSlideInToClose) {
    open(kAllApples);
    run(20);
    golden("results_slide_in");
    run(30);
    golden("results_opening");
    run(60);
    ASSERT_EQ(word(kStep), kWaiting);
    golden("results_all_found_en");
    press(kConfirm);
    ASSERT_EQ(word(kStep), kClosing);
    run(12);
    golden("results_closing");
    run(120);
    EXPECT_EQ(word(kLanding), 1);
}

TEST_F(ResultsScreens, OpenPanelInOtherLanguages) {
    struct Case {
        const char* name;
        uint16_t screen, language;
    };
    const Case cases[] = {{"results_seven_de", kSevenApples, 7}, {"results_all_found_ar", kAllApples, 6},
                          {"results_seven_ja", kSevenApples, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.screen, c.language);
        run(110);
        ASSERT_EQ(word(kStep), kWaiting);
        golden(c.name);
        TearDown();
    }
}

TEST_F(ResultsScreens, RepairPuffsOverBlack) {
    open(kRepair);
    run(80);
    golden("repair_puffs");
    run(60);
    golden("repair_sparks");
}

}  // namespace
