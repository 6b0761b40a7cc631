// The fishing basin as the runner shows it, through the headless harness:
// the angler casts, the hook is steered down toward the junk, snags on a
// piece and is shaken loose with taps, then raised out of the water and
// reeled back to the rod. Golden pictures above the water (ready, the cast
// in flight, the line back in), under it (the snag) and on the way up.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <set>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint32_t kChoice = 0x300, kHookState = 0x304, kHookX = 0x306, kHookY = 0x308, kCameraY = 0x30A,
                   kJunkX = 0x30C, kSnagged = 0x30E, kTugs = 0x310, kProbeState = 0x312, kFishCount = 0x314;
enum HookState : uint16_t { hkRest, hkCast, hkInWater, hkFishOn, hkSnagged, hkFinale, hkReelOut };
// The runner's keyboard with the default bindings: the tug (jump) and the arrows.
enum Key : uint16_t { kNone = 0, kTug = 1, kUp = 2, kDown = 4, kLeft = 8, kRight = 16 };
constexpr struct {
    uint16_t key;
    int32_t sdl;
} kKeys[] = {{kTug, SDLK_z}, {kUp, SDLK_UP}, {kDown, SDLK_DOWN}, {kLeft, SDLK_LEFT}, {kRight, SDLK_RIGHT}};

class FishingStoryboard : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->useRunnerInput();
        session->block().reg16(kChoice) = 1;
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    // One frame with these keys held, the picture dumped when asked.
    void frame(uint16_t keys = kNone) {
        for (const auto& k : kKeys)
            if (((keys ^ held) & k.key) != 0) session->key(k.sdl, (keys & k.key) != 0);
        held = keys;
        session->run(1);
        storyboard::dumpEvery(session->picture(), session->framesRun(), 4, "FISHING_STORYBOARD_DUMP");
    }
    // Frames with the keys held until `done` holds (at most `limit`).
    template <class Done>
    bool until(Done done, int limit, uint16_t keys = kNone) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame(keys);
        }
        return done();
    }
    void tap() {
        frame(kTug);
        frame();
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
    uint16_t held = kNone;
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
    const auto steer = [&]() -> uint16_t {
        const int junk = word(kJunkX), x = word(kHookX);
        if (!junk) return kDown;
        if (junk < x - 4) return kLeft;
        if (junk > x + 4) return kRight;
        return kDown;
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
    ASSERT_TRUE(until([&] { return word(kHookState) == hkReelOut; }, 3000, kUp));
    ASSERT_TRUE(until([&] { return word(kCameraY) < 155; }, 600));
    golden("fishing_rising");
    ASSERT_TRUE(until([&] { return word(kProbeState) == 0; }, 600));
    EXPECT_EQ(word(kHookState), hkRest);
    for (int i = 0; i < 40; ++i) frame();
    golden("fishing_back");
    EXPECT_EQ(log.count("Panic"), 0);
}

}  // namespace
