// The level effects on screen through the headless harness, the beams
// reshaped line by line by the runner's horizontal-blank interrupt: the beam
// burst fading in and at full strength; the core beast under a lightning
// flash and between flashes.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

void expectGolden(harness::Session& session, const std::string& name) {
    const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                   GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << result.message;
}

TEST(LevelFxGolden, BeamBurstAndCoreBeast) {
    struct Case {
        uint16_t keys;
        int frames;
        const char* name;
    };
    const Case cases[] = {
        {0, 24, "beamburst_fading_in"},   // the beams still widening, the plane at under half strength
        {0, 200, "beamburst_full"},       // all four beams at their widths, the plane at full strength
        {hw::keyL, 61, "corebeast_flash"},  // a full flash: the shard lit, the eye shown
        {hw::keyL, 64, "corebeast_dark"},   // between flashes: the awake beast, its eye open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Session session(PROBE_MODULE);
        session.run(c.frames, {{0, c.keys}, {1, 0}});
        expectGolden(session, c.name);
    }
}

}  // namespace
