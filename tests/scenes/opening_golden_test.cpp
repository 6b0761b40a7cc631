// The opening's in-engine cutscenes as the runner shows them, each entered
// directly through the headless harness: golden pictures at named frames
// of each scene, and the scenes without lines handing over to the next one
// by themselves (the lines and the hand-over of the first scene are tested
// in-process).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint32_t kScene = 0x300, kOn = 0x304, kFrames = 0x306, kWaiting = 0x308;

class Opening : public ::testing::Test {
protected:
    void open(uint16_t scene) {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->block().reg16(kScene) = scene;
        session->run(1);
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void run(int frames, uint16_t keys = 0) { session->run(frames, {{session->framesRun(), keys}}); }
    // Runs until the scene's update count reaches k.
    void runTo(int k) {
        for (int n = 0; n < 2000 && word(kFrames) < k; ++n) run(1);
        ASSERT_EQ(word(kFrames), k);
    }
    void golden(const std::string& name) {
        const auto r = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                  GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(r.ok) << r.message;
    }
    void runUntilScene(uint16_t scene, int limit) {
        for (int n = 0; n < limit && word(kOn) != scene; ++n) run(1);
        EXPECT_EQ(word(kOn), scene);
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(Opening, NoProblemsStoryboard) {
    open(1);
    ASSERT_EQ(word(kOn), 1);
    runTo(30);
    golden("opening_noproblems_start");  // fading in over the hero's ship's tail
    runTo(175);
    golden("opening_noproblems_hero");   // the camera on the hero's ship
    runTo(200);
    for (int n = 0; n < 600 && !word(kWaiting); ++n) run(1);
    run(60);
    golden("opening_noproblems_question");  // the first line
}

TEST_F(Opening, ProblemsStoryboard) {
    open(2);
    runTo(40);
    golden("opening_problems_dark");  // the light low (alpha 0 at frame 44)
    runTo(66);
    golden("opening_problems_lit");   // the light full
    runUntilScene(4, 300);
}

TEST_F(Opening, FollowingStoryboard) {
    open(3);
    runTo(60);
    golden("opening_following_friend");  // the friend's ship climbing away
    runTo(150);
    golden("opening_following_hero");    // the hero's ship streaking after him
    runTo(300);
    golden("opening_following_pursuer"); // the cruiser slowing behind them
    runUntilScene(5, 300);
}

}  // namespace
