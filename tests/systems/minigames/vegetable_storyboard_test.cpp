// The slicing game played through the headless harness: the player, his gun
// put away, runs under the vegetables as they come down and slashes at
// those in reach for the whole minute; the game ends when the last
// vegetable is down. Golden pictures of the first volley, a cut, the last
// seconds and the kitchen afterwards.
#include <gtest/gtest.h>

#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kScore = 0x300, kRunning = 0x302, kGo = 0x304, kReach = 0x306, kClock = 0x308, kPlayerX = 0x30C,
                   kPlayerY = 0x30E;

class VegetableStoryboard : public ::testing::Test {
protected:
    uint16_t word(uint32_t at) { return session.block().reg16(at); }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }
    // One frame chasing and slashing: Left or Right toward the lowest
    // vegetable coming down, Shoot pressed afresh when one is in reach.
    void play() {
        const uint16_t go = word(kGo);
        uint16_t keys = go == 1 ? hw::keyLeft : go == 2 ? hw::keyRight : 0;
        if (word(kReach) && !slashed) keys |= hw::keyB;
        slashed = (keys & hw::keyB) != 0;
        session.run(1, {{0, keys}});
    }

    test::GameFolder folder{WENDLE_DIST_DIR};
    harness::Session session{PROBE_MODULE};
    bool slashed = false;
};

TEST_F(VegetableStoryboard, AMinuteOfVegetablesCutDownToItsScore) {
    session.run(120);
    const int at = session.framesRun();  // key steps count the session's frames
    session.run(2, {{at, hw::keySelect}, {at + 1, 0}});
    ASSERT_EQ(word(kRunning), 1);
    session.run(48);  // the first volley loading
    golden("vegetables_volley");
    int frames = 0;
    while (word(kScore) == 0 && frames < 3000) {
        play();
        ++frames;
    }
    ASSERT_GT(word(kScore), 0);
    session.run(2);
    golden("vegetables_cut");
    while (word(kClock) > 60 && frames < 6000) {
        play();
        ++frames;
    }
    golden("vegetables_last_second");
    while (word(kRunning) && frames < 8000) {
        play();
        ++frames;
    }
    EXPECT_EQ(word(kRunning), 0);
    EXPECT_GE(word(kScore), 5) << "player at " << word(kPlayerX) << ", " << word(kPlayerY);
    session.run(10);
    golden("vegetables_over");
}

}  // namespace
