// The transitions on screen through the headless harness: the iris closing
// and opening over a tile-engine scene and a fade to black, at chosen
// frames, compared pixel by pixel with golden pictures; and the frame on
// which each one ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint16_t kWindow0 = 1u << 13;

void expectGolden(harness::Session& session, const std::string& name) {
    const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                   GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << result.message;
}

TEST(TransitionGolden, PicturesAtChosenFrames) {
    struct Case {
        uint16_t key;
        int frames;
        const char* name;
    };
    const Case cases[] = {
        {0, 2, "scene"},
        {hw::keyA, 12, "closing_circle_frame12"},
        {hw::keyA, 26, "closing_circle_frame26"},
        {hw::keyB, 10, "opening_circle_frame10"},
        {hw::keySelect, 8, "fade_frame8"},
    };
    for (const Case& c : cases) {
        harness::Session session(PROBE_MODULE);
        session.run(c.frames, {{0, c.key}});
        expectGolden(session, c.name);
    }
}

// Runs a transition frame by frame; per frame (1-based) whether window 0 is
// on and whether the picture is all black.
struct Timeline {
    std::vector<bool> window{false};
    std::vector<bool> black{false};
    std::vector<uint32_t> last;
    Timeline(uint16_t key, int frames) {
        harness::Session session(PROBE_MODULE);
        session.run(frames, {{0, key}}, [&](int) {
            window.push_back((session.block().reg16(hw::reg::DISPCNT) & kWindow0) != 0);
            const harness::Picture p = session.picture();
            bool allBlack = true;
            for (uint32_t px : p.pixels) allBlack = allBlack && px == 0;
            black.push_back(allBlack);
            last = p.pixels;
        });
    }
};

TEST(TransitionGolden, ClosingCircleEndsBlackOnItsThirtySecondFrame) {
    const Timeline t(hw::keyA, 33);
    EXPECT_TRUE(t.window[31]);
    EXPECT_FALSE(t.black[30]);
    EXPECT_FALSE(t.window[32]);
    EXPECT_TRUE(t.black[32]);
    EXPECT_TRUE(t.black[33]);
}

TEST(TransitionGolden, OpeningCircleRemovesTheWindowOnItsFortySecondFrame) {
    std::vector<uint32_t> plain;
    {
        harness::Session session(PROBE_MODULE);
        session.run(42);
        plain = session.picture().pixels;
    }
    const Timeline t(hw::keyB, 42);
    EXPECT_TRUE(t.window[1]);
    EXPECT_TRUE(t.window[41]);
    EXPECT_FALSE(t.window[42]);
    EXPECT_EQ(t.last, plain);
}

TEST(TransitionGolden, FadeAtSpeedSixteenIsBlackAfterSixteenFrames) {
    const Timeline t(hw::keySelect, 16);
    EXPECT_FALSE(t.black[15]);
    EXPECT_TRUE(t.black[16]);
}

}  // namespace
