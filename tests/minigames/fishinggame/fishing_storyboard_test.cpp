// The fishing basin as the runner shows it, through the headless harness:
// the angler casts, the hook is steered down toward the junk, snags on a
// piece and is shaken loose with taps, then raised out of the water and
// reeled back to the rod. Golden pictures above the water (ready, the cast
// in flight, the line back in), under it (the snag) and on the way up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint32_t kChoice = 0x300, kHookState = 0x304, kHookX = 0x306, kHookY = 0x308, kCameraY = 0x30A,
                   kJunkX = 0x30C, kSnagged = 0x30E, kTugs = 0x310, kProbeState = 0x312, kFishCount = 0x314;
enum HookState : uint16_t { hkRest, hkCast, hkInWater, hkFishOn, hkSnagged, hkFinale, hkReelOut };

class FishingStoryboard : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->block().reg16(kChoice) = 1;
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    // One frame with these handheld keys held, the picture dumped when asked.
    void frame(uint16_t keys = 0) {
        session->run(1, {{0, keys}});
        storyboard::dumpEvery(session->picture(), session->framesRun(), 4, "FISHING_STORYBOARD_DUMP");
    }
    // Frames with the keys held until `done` holds (at most `limit`).
    template <class Done>
    bool until(Done done, int limit, uint16_t keys = 0) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame(keys);
        }
        return done();
    }
    void tap() {
        frame(hw::keyA);
        frame();
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(FishingStoryboard, CastSteerDownSnagShakeLooseReelIn) {
    storyboard::Log log("FISHING_STORYBOARD_LOG");
    session->run(1);
    ASSERT_TRUE(until([&] { return word(kFishCount) == 12; }, 60));
    for (int i = 0; i < 30; ++i) frame();
    golden("fishing_ready");

    tap();
    ASSERT_EQ(word(kHookState), hkCast);
    ASSERT_TRUE(until([&] { return word(kHookY) < 100; }, 40));
    golden("fishing_cast");
    ASSERT_TRUE(until([&] { return word(kHookState) == hkInWater; }, 120));

    // Across toward the nearest piece of junk below (sinking slowly on its
    // own), then down onto it once above it, until it snags.
    const auto steer = [&] {
        const int junk = word(kJunkX), x = word(kHookX);
        if (!junk) return static_cast<uint16_t>(hw::keyDown);
        if (junk < x - 4) return static_cast<uint16_t>(hw::keyLeft);
        if (junk > x + 4) return static_cast<uint16_t>(hw::keyRight);
        return static_cast<uint16_t>(hw::keyDown);
    };
    bool snagged = false;
    for (int i = 0; i < 3000 && !snagged; ++i) {
        frame(steer());
        snagged = word(kHookState) == hkSnagged;
    }
    ASSERT_TRUE(snagged);
    EXPECT_EQ(word(kSnagged), 1);
    EXPECT_GE(word(kCameraY), 155);  // under the water
    const int tugs = word(kTugs);
    EXPECT_GE(tugs, 3);
    EXPECT_LE(tugs, 7);
    for (int i = 0; i < 8; ++i) frame();
    golden("fishing_snagged");

    for (int t = tugs; t > 0; --t) tap();
    EXPECT_EQ(word(kHookState), hkInWater);
    EXPECT_EQ(word(kSnagged), 0);
    for (int i = 0; i < 20; ++i) frame();
    golden("fishing_shaken_loose");

    // Up out of the water, and the line comes back in.
    ASSERT_TRUE(until([&] { return word(kHookState) == hkReelOut; }, 3000, hw::keyUp));
    ASSERT_TRUE(until([&] { return word(kCameraY) < 155; }, 600));
    golden("fishing_rising");
    ASSERT_TRUE(until([&] { return word(kProbeState) == 0; }, 600));
    EXPECT_EQ(word(kHookState), hkRest);
    for (int i = 0; i < 40; ++i) frame();
    golden("fishing_back");
    EXPECT_EQ(log.count("Panic"), 0);
}

}  // namespace
