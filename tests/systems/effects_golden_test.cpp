// The effects on screen through the headless harness, one picture per key
// the probe reads at its first frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

TEST(EffectsGolden, PicturesAtChosenFrames) {
    struct Case {
        uint16_t keys;
        int frames;
        const char* name;
    };
    const Case cases[] = {
        {0, 3, "debris_sheet_early"},         // every recipe, a quarter into its animation
        {hw::keyA, 3, "debris_sheet_late"},   // three quarters in
        {hw::keyB, 3, "gun_effects_and_barks"},
        {hw::keySelect, 3, "slash_first"},    // frames 3 and 5 of the first slash, facing right and left
        {hw::keyStart, 3, "slash_second"},    // frames 10 and 12 of the second
        {hw::keyR, 150, "confetti_falling"},  // 40 flakes wanted, one more every 4 frames
        {hw::keyL, 4, "glitched_sprite"},     // strength 3: lines shifted by -4..3 pixels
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
