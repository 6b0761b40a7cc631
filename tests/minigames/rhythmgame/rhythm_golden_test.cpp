// The rhythm game as the runner shows it, through the headless harness (its
// performance timer steps 1/60 s a frame) and the runner's own keyboard:
// the woofer's exam played perfectly to "MAX", the tweeter's exam left alone
// to "F", the long song across its mode change and its mushrooms, and a
// pause and a quit. Golden pictures along the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kSong = 0x300, kScore = 0x304, kRank = 0x306, kRunning = 0x308, kDone = 0x30A, kBest = 0x30C,
                   kPlayed = 0x30E, kOnReceptor = 0x310, kMode = 0x312, kPaused = 0x314, kQuit = 0x316;
// Default keyboard bindings: the barks, the choir's three keys, pause and quit.
constexpr int32_t kLaneKeys[5] = {SDLK_z, SDLK_x, SDLK_UP, SDLK_DOWN, SDLK_RIGHT};
constexpr int32_t kPause = SDLK_RETURN, kAbort = SDLK_ESCAPE;

class RhythmStoryboard : public ::testing::Test {
protected:
    // Without the recordings: the harness mixes nothing, so a recording it
    // opened would never end; without one each song ends at its end time.
    void open(uint16_t song) {
        folder = std::make_unique<test::GameFolder>("/nonexistent");
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->useRunnerInput();
        session->block().reg16(kSong) = static_cast<uint16_t>(song + 1);
        run(2);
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
    // Frames with every note pressed as it reaches its receptor, until the
    // frame count or until the song ends.
    void play(int frames) {
        bool held[5] = {};
        for (int i = 0; i < frames && word(kRunning); ++i) {
            const uint16_t lanes = word(kOnReceptor);
            for (int lane = 0; lane < 5; ++lane) {
                const bool down = !held[lane] && ((lanes >> lane) & 1);
                if (down != held[lane]) session->key(kLaneKeys[lane], down);
                held[lane] = down;
            }
            run(1);
        }
        for (int lane = 0; lane < 5; ++lane)
            if (held[lane]) session->key(kLaneKeys[lane], false);
    }
    void untilDone(int limit) {
        for (int i = 0; i < limit && !word(kDone); ++i) run(1);
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(RhythmStoryboard, WooferExamPlayedPerfectlyEndsOnMax) {
    open(0);
    run(30);
    golden("rhythm_woofer_start");
    play(8 * 60 + 40);  // the first notes popped, the bar filling
    EXPECT_EQ(word(kScore), 10);
    golden("rhythm_woofer_playing");
    play(70 * 60);
    EXPECT_EQ(word(kRunning), 0);
    EXPECT_EQ(word(kScore), 870);
    EXPECT_EQ(word(kRank), 13);
    EXPECT_EQ(word(kBest), 870);
    EXPECT_EQ(word(kPlayed), 1);
    golden("rhythm_woofer_max");
    untilDone(120);
    EXPECT_EQ(word(kDone), 1);
}

TEST_F(RhythmStoryboard, TweeterExamLeftAloneEndsOnF) {
    open(1);
    run(6 * 60);
    EXPECT_EQ(word(kMode), 1);
    golden("rhythm_tweeter_notes");
    for (int i = 0; i < 60 * 60 && word(kRunning); ++i) run(1);
    EXPECT_EQ(word(kRunning), 0);
    EXPECT_EQ(word(kScore), 0);
    EXPECT_EQ(word(kRank), 0);
    EXPECT_EQ(word(kPlayed), 0);
    golden("rhythm_tweeter_f");
}

TEST_F(RhythmStoryboard, WooferDuetAcrossItsModeChangeAndMushrooms) {
    open(3);
    play(18 * 60);
    EXPECT_EQ(word(kMode), 0);
    golden("rhythm_duet_woofer");
    play(2 * 60 + 20);  // past 19.837 s: the choir slides in
    EXPECT_EQ(word(kMode), 1);
    golden("rhythm_duet_change");
    play(int(43.75 * 60) - 20 * 60 - 20);  // the first mushroom note sung, the mushrooms up
    golden("rhythm_duet_mushrooms");
    play(60);
    EXPECT_EQ(word(kMode), 0);  // back to the woofer at 43.866 s
    EXPECT_GT(word(kScore), 0);
}

TEST_F(RhythmStoryboard, PauseThenQuit) {
    open(0);
    play(9 * 60);
    const uint16_t score = word(kScore);
    press(kPause);
    ASSERT_EQ(word(kPaused), 1);
    run(20);
    golden("rhythm_paused");
    press(kAbort);
    EXPECT_EQ(word(kQuit), 1);
    untilDone(120);
    EXPECT_EQ(word(kDone), 1);
    EXPECT_EQ(word(kScore), score);
    EXPECT_EQ(word(kBest), 0);
    EXPECT_EQ(word(kPlayed), 0);
}

}  // namespace
