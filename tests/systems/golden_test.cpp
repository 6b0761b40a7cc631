// The world on screen through the headless harness: a small level with the
// talk arrow idle and filling, its label in English and Arabic, and water and
// a conveyor belt of animated tiles at chosen frames, forwards and reversed.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

TEST(WorldGolden, PicturesAtChosenFrames) {
    struct Case {
        uint16_t keys;
        int frames;
        const char* name;
    };
    const Case cases[] = {
        {0, 6, "arrow_idle"},                        // the arrow at the top of its bob
        {0, 20, "arrow_resting"},                    // resting, water at its fourth step
        {hw::keyA, 8, "arrow_filling_en"},           // held 8 frames: fill 4 of 9
        {hw::keyA, 16, "arrow_full_en"},             // held 16 frames: nearly full
        {hw::keyA | hw::keyB, 12, "arrow_filling_ar"},
        {0, 3, "belt_forwards_frame3"},
        {hw::keySelect, 3, "belt_reversed_frame3"},
    };
    for (const Case& c : cases) {
        harness::Session session(PROBE_MODULE);
        session.run(c.frames, {{0, c.keys}});
        const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + c.name + ".png",
                                                       GOLDEN_FAILURE_DIR, c.name);
        EXPECT_TRUE(result.ok) << result.message;
    }
}

}  // namespace
