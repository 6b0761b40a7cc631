// The missions' fruit counter on screen through the headless harness: Start
// pauses and the counter slides down with "3/8" (in Arabic "8\3"); Start
// again resumes and it slides away.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

void expectGolden(harness::Session& session, const std::string& name) {
    const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                   GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << result.message;
}

TEST(FruitCounterGolden, PausedCounterInEnglishAndArabic) {
    struct Case {
        uint16_t language;
        int frames;
        const char* name;
    };
    const Case cases[] = {
        {0, 12, "counter_sliding_in"},      // ten frames after the pause: 10 pixels showing
        {0, 30, "counter_en"},
        {hw::keySelect, 30, "counter_ar"},
    };
    for (const Case& c : cases) {
        harness::Session session(PROBE_MODULE);
        session.run(c.frames, {{0, c.language}, {2, hw::keyStart}});
        expectGolden(session, c.name);
    }
}

TEST(FruitCounterGolden, ResumingSlidesItAwayForGood) {
    harness::Session session(PROBE_MODULE);
    int lastShown = -1;
    session.run(70, {{2, hw::keyStart}, {3, 0}, {30, hw::keyStart}, {31, 0}}, [&](int frame) {
        const harness::Picture p = session.picture();
        const std::set<uint32_t> colours(p.pixels.begin(), p.pixels.end());
        if (colours.size() > 1) lastShown = frame;
    });
    // Back up one pixel a frame from y 1 (y 0 on the resume's own frame):
    // the apple's bottom row is last seen at y -15, fifteen frames later.
    EXPECT_EQ(lastShown, 45);
}

}  // namespace
