// The burger game as the runner shows it, through the headless harness and
// the runner's own keyboard: level 0 played to "MAX", the endless level
// played a while and then lost to three strikes, and a pause and a quit.
// Golden pictures along the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kLevel = 0x300, kScore = 0x304, kRank = 0x306, kEnding = 0x308, kDone = 0x30A, kBest = 0x30C,
                   kPlayed = 0x30E, kWanted = 0x310, kSpots = 0x312, kPaused = 0x314, kQuit = 0x316,
                   kStrikes = 0x318, kEnded = 0x31A;
// Default keyboard bindings: each hand's two spots, pause and quit.
constexpr int32_t kSpotKeys[2][2] = {{SDLK_z, SDLK_x}, {SDLK_LEFT, SDLK_RIGHT}};
constexpr int32_t kPause = SDLK_RETURN, kQuitKey = SDLK_BACKSPACE;

class BurgerStoryboard : public ::testing::Test {
protected:
    void open(uint16_t level) {
        folder = std::make_unique<test::GameFolder>("/nonexistent");
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->useRunnerInput();
        session->block().reg16(kLevel) = static_cast<uint16_t>(level + 1);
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
    // Frames in which both hands move under the next item to land, until
    // the count or until the level is over.
    void play(int frames) {
        bool held[2][2] = {};
        for (int i = 0; i < frames && !word(kEnding); ++i) {
            const uint16_t wanted = word(kWanted), spots = word(kSpots);
            for (int h = 0; h < 2; ++h) {
                const int spot = (wanted >> h) & 1;
                for (int s = 0; s < 2; ++s) {
                    const bool down = s == spot && ((spots >> h) & 1) != spot && !held[h][s];
                    if (down != held[h][s]) session->key(kSpotKeys[h][s], down);
                    held[h][s] = down;
                }
            }
            run(1);
        }
        for (int h = 0; h < 2; ++h)
            for (int s = 0; s < 2; ++s)
                if (held[h][s]) session->key(kSpotKeys[h][s], false);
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

TEST_F(BurgerStoryboard, LevelZeroPlayedPerfectlyEndsOnMax) {
    open(0);
    run(40);
    golden("burger_start");
    play(15 * 60);
    EXPECT_GT(word(kScore), 0);
    golden("burger_stacking");
    play(120 * 60);
    EXPECT_EQ(word(kEnding), 1);
    EXPECT_EQ(word(kScore), 860);
    EXPECT_EQ(word(kRank), 13);
    run(62);
    EXPECT_EQ(word(kEnded), 1);
    EXPECT_EQ(word(kBest), 860);
    EXPECT_EQ(word(kPlayed), 1);
    golden("burger_max");
    untilDone(120);
    EXPECT_EQ(word(kDone), 1);
}

TEST_F(BurgerStoryboard, EndlessLevelLostToThreeStrikes) {
    open(2);
    play(40 * 60);
    EXPECT_EQ(word(kEnding), 0);
    EXPECT_GT(word(kScore), 0);
    golden("burger_endless_playing");
    // Hands left alone: every item missed.
    for (int i = 0; i < 60 * 60 && !word(kEnding); ++i) run(1);
    ASSERT_EQ(word(kEnding), 1);
    EXPECT_EQ(word(kStrikes), 3);
    run(20);
    golden("burger_endless_lost");
    run(45);
    EXPECT_EQ(word(kEnded), 1);
    EXPECT_EQ(word(kBest), word(kScore));
    EXPECT_EQ(word(kPlayed), 4);
    untilDone(120);
    EXPECT_EQ(word(kDone), 1);
}

TEST_F(BurgerStoryboard, PauseThenQuit) {
    open(0);
    play(12 * 60);
    const uint16_t score = word(kScore);
    press(kPause);
    ASSERT_EQ(word(kPaused), 1);
    run(20);
    golden("burger_paused");
    press(kQuitKey);
    EXPECT_EQ(word(kQuit), 1);
    untilDone(120);
    EXPECT_EQ(word(kDone), 1);
    EXPECT_EQ(word(kScore), score);
    EXPECT_EQ(word(kBest), 0);
    EXPECT_EQ(word(kPlayed), 0);
}

}  // namespace
