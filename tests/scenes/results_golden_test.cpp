// Rudodir's mission results and the repair scene as the runner shows them,
// through the headless harness: the picture sliding in, the panel opening
// and open (with and without the dancing frog apple, in English, German and
// Arabic), the panel closing, and the repair's puffs over black. Then the
// two-player mission results: each state, the panel in three languages, and
// the backdrop's halves closing before them.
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

// The two-player mission results, mission 1 (seven pawstars), through the
// game's frame: every state in turn, straight in, with the other route; the
// panel in Arabic and German without it.
class MissionResultsScreens : public ResultsScreens {
protected:
    static constexpr uint16_t kStraight = 4;
    static constexpr uint32_t kOtherRoute = 0x308;
    void openMission(uint16_t screen, bool otherRoute, uint16_t language = 0) {
        open(screen, language);
        session->block().reg16(kOtherRoute) = otherRoute ? 1 : 0;
    }
    // Frames until the results are in `state` (the first frame in it).
    void until(uint16_t state, int limit = 600) {
        for (int i = 0; i < limit && word(kStep) != state; ++i) run(1);
        ASSERT_EQ(word(kStep), state);
    }
};

TEST_F(MissionResultsScreens, EveryStateStraightInWithTheOtherRoute) {
    struct Shot {
        uint16_t state;
        int after;  // frames into it
        const char* name;
    };
    const Shot shots[] = {
        {0, 45, "mp_results_backdrop_closing"},  // both halves on their way in, in the players' colours
        {1, 20, "mp_results_figures_in"},        // the hero coming down, the robot coming up
        {2, 20, "mp_results_robot_award"},       // the robot's award unrolling at the bottom left
        {3, 40, "mp_results_both_awards"},       // the hero's award at the right too
        {5, 12, "mp_results_panel_in"},          // the panel sliding in, the figures making room
        {6, 30, "mp_results_panel_en"},          // the panel: MISSION 02 CLEAR, the times, the route, the pawstars
    };
    openMission(kStraight, true);
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        until(s.state);
        run(s.after);
        golden(s.name);
    }
    press(kConfirm);
    EXPECT_EQ(word(kStep), 8);
    run(8);
    golden("mp_results_fading");
}

TEST_F(MissionResultsScreens, ThePanelInOtherLanguagesWithoutTheOtherRoute) {
    struct Case {
        const char* name;
        uint16_t language;
    };
    const Case cases[] = {{"mp_results_panel_ar", 6}, {"mp_results_panel_de", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMission(kStraight, false, c.language);
        until(6);
        run(30);
        golden(c.name);
        TearDown();
    }
}

}  // namespace
