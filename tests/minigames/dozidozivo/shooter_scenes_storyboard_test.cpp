// The shooter's attract screen and runs as the runner shows them, through
// the headless harness and the runner's own keyboard, with a simple pilot
// steering from what the probe sees ahead: a long run that beats the best
// score, crashes, shows its card and pays its shards, back at the attract
// screen; a short run that pays nothing; a refused insert and the way out;
// a run in the hidden mode; the attract screen in Arabic. Golden pictures
// along the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kOpen = 0x300, kHidden = 0x302, kShards = 0x304, kBest = 0x306;
constexpr uint32_t kScene = 0x310, kState = 0x312, kSteer = 0x314, kScore = 0x316, kShardsNow = 0x318,
                   kBestNow = 0x31A, kExited = 0x31C, kLevel = 0x31E, kTitleFrame = 0x320, kPaid = 0x322,
                   kHiddenNow = 0x324;
constexpr uint16_t kTitle = 1, kRun = 2;
constexpr uint16_t kPlay = 2, kCrashed = 3, kResults = 6;
constexpr int32_t kConfirm = SDLK_z, kPause = SDLK_RETURN;

class ShooterStoryboard : public ::testing::Test {
protected:
    void open(uint16_t shards, uint16_t bestHundreds, bool hidden = false, int language = 0) {
        folder = std::make_unique<test::GameFolder>("/nonexistent");
        folder->writeSavedOptions(0, 100, language);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->useRunnerInput();
        session->block().reg16(kOpen) = 1;
        session->block().reg16(kHidden) = hidden;
        session->block().reg16(kShards) = shards;
        session->block().reg16(kBest) = bestHundreds;
        run(2);
        ASSERT_EQ(word(kScene), kTitle);
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void run(int frames) { session->run(frames); }
    void press(int32_t key) {
        session->key(key, true);
        run(1);
        session->key(key, false);
        run(1);
    }
    void until(uint32_t at, uint16_t value, int limit) {
        for (int i = 0; i < limit && word(at) != value; ++i) run(1);
        ASSERT_EQ(word(at), value) << "word " << at;
    }
    // The attract screen's own frame reaches n.
    void untilTitleFrame(uint16_t n) {
        for (int i = 0; i < 400 && word(kTitleFrame) < n; ++i) run(1);
        ASSERT_GE(word(kTitleFrame), n);
    }
    // Frames of play with the pilot at the keys, until the count, a crash
    // or the score (in hundreds) reached.
    void fly(int frames, uint16_t scoreHundreds = 0xFFFF) {
        bool left = false, right = false;
        for (int i = 0; i < frames && word(kState) <= kPlay && word(kScore) < scoreHundreds; ++i) {
            const uint16_t steer = word(kSteer);
            if ((steer == 1) != left) session->key(SDLK_LEFT, left = steer == 1);
            if ((steer == 2) != right) session->key(SDLK_RIGHT, right = steer == 2);
            run(1);
        }
        if (left) session->key(SDLK_LEFT, false);
        if (right) session->key(SDLK_RIGHT, false);
    }
    // Into the run: the insert, the 120 frames of the attract screen's
    // start, the swoop and the launch.
    void insertAndLaunch(bool shot = false) {
        untilTitleFrame(100);
        press(kConfirm);
        run(40);
        if (shot) golden("shooter_inserted");
        until(kScene, kRun, 200);
        run(30);
        if (shot) golden("shooter_swoop");
        until(kState, kPlay, 600);
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(ShooterStoryboard, ALongRunBeatsTheBestCrashesShowsItsCardPaysAndReturns) {
    open(25, 150);
    untilTitleFrame(130);
    golden("shooter_title");
    insertAndLaunch(true);
    EXPECT_EQ(word(kShardsNow), 15);
    fly(400);
    ASSERT_EQ(word(kState), kPlay) << "the pilot crashed early";
    golden("shooter_flying");
    fly(6000, 260);
    ASSERT_EQ(word(kState), kPlay) << "crashed at " << word(kScore) << "00";
    EXPECT_GE(word(kLevel), 2);
    golden("shooter_fast");
    // Hands off: the next post ends it.
    for (int i = 0; i < 3000 && word(kState) == kPlay; ++i) run(1);
    ASSERT_EQ(word(kState), kCrashed);
    const uint16_t score = word(kScore);
    EXPECT_GE(score, 260);
    run(20);
    golden("shooter_crash");
    press(kConfirm);
    until(kState, kResults, 300);
    EXPECT_EQ(word(kBestNow), score);
    // The shards fly while the card rises.
    run(12);
    golden("shooter_payout");
    run(40);
    golden("shooter_scorecard");
    press(kConfirm);
    until(kScene, kTitle, 600);
    EXPECT_EQ(word(kPaid), 1);
    EXPECT_GE(word(kShardsNow), 15 + (score * 100 - 20000) / 250 - 1);
    untilTitleFrame(130);
    golden("shooter_title_after");
}

TEST_F(ShooterStoryboard, AShortRunPaysNothing) {
    open(10, 999);
    insertAndLaunch();
    EXPECT_EQ(word(kShardsNow), 0);
    for (int i = 0; i < 3000 && word(kState) == kPlay; ++i) run(1);
    ASSERT_EQ(word(kState), kCrashed);
    EXPECT_LT(word(kScore), 202);
    run(20);
    press(kConfirm);
    until(kState, kResults, 300);
    run(50);
    golden("shooter_short_card");
    press(kConfirm);
    until(kScene, kTitle, 600);
    EXPECT_EQ(word(kShardsNow), 0);
    EXPECT_EQ(word(kBestNow), 999);
}

TEST_F(ShooterStoryboard, NineShardsAreRefusedAndThePauseKeyLeaves) {
    open(9, 0);
    untilTitleFrame(100);
    press(kConfirm);
    run(4);
    golden("shooter_refused");
    EXPECT_EQ(word(kShardsNow), 9);
    EXPECT_EQ(word(kScene), kTitle);
    run(40);
    press(kPause);
    run(4);
    golden("shooter_leaving");
    until(kExited, 1, 120);
}

TEST_F(ShooterStoryboard, TheHiddenModeFliesTheOtherShipAndBreaksNothing) {
    open(10, 0, true);
    untilTitleFrame(150);
    EXPECT_EQ(word(kHiddenNow), 1);
    golden("shooter_title_hidden");
    insertAndLaunch();
    fly(300);
    golden("shooter_hidden_flying");
    for (int i = 0; i < 3000 && word(kState) == kPlay; ++i) run(1);
    ASSERT_EQ(word(kState), kCrashed);
    run(20);
    golden("shooter_hidden_crash");
}

TEST_F(ShooterStoryboard, TheAttractScreenInArabic) {
    open(10, 1234, false, 6);
    untilTitleFrame(130);
    golden("shooter_title_arabic");
}

}  // namespace
