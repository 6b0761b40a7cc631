// The missions' fruit counter on screen through the headless harness: Start
// pauses and the counter slides down with "3/8" (in Arabic "8\3"); Start
// again resumes and it slides away.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// Whether the counter shows: anything but the backdrop in the top left
// corner, where its apple slides (the pause sign sits in the bottom right
// corner, the two-player pause's window from x 32 on).
bool counterShown(const harness::Picture& p) {
    std::set<uint32_t> colours;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) colours.insert(p.at(x, y));
    return colours.size() > 1;
}

TEST(FruitCounterGolden, ResumingSlidesItAwayForGood) {
    harness::Session session(PROBE_MODULE);
    int lastShown = -1;
    session.run(70, {{2, hw::keyStart}, {3, 0}, {30, hw::keyStart}, {31, 0}}, [&](int frame) {
        if (counterShown(session.picture())) lastShown = frame;
    });
    // Back up one pixel a frame from y 1 (y 0 on the resume's own frame):
    // the apple's bottom row is last seen at y -15, fifteen frames later.
    EXPECT_EQ(lastShown, 45);
}

// Frames on which the counter shows.
std::vector<int> framesShown(const std::vector<harness::KeyStep>& keys, int frames) {
    harness::Session session(PROBE_MODULE);
    std::vector<int> shown;
    session.run(frames, keys, [&](int frame) {
        if (counterShown(session.picture())) shown.push_back(frame);
    });
    return shown;
}

TEST(FruitCounterGolden, PausingAgainWhileItLeavesBringsItBack) {
    // Resume at frame 30, pause again at 40 while it is half gone: it never
    // leaves the screen and is back down eleven frames later.
    const auto shown = framesShown({{2, hw::keyStart}, {3, 0}, {30, hw::keyStart}, {31, 0}, {40, hw::keyStart}}, 80);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 6) << "the apple's bottom row shows from y -15";
    EXPECT_EQ(static_cast<int>(shown.size()), 80 - 6) << "on screen every frame since";
    // Down at y 1 again: the picture of a first pause at the same animation frame.
    std::vector<uint32_t> back, first;
    {
        harness::Session session(PROBE_MODULE);
        session.run(80, {{2, hw::keyStart}, {3, 0}, {30, hw::keyStart}, {31, 0}, {40, hw::keyStart}});
        back = session.picture().pixels;
    }
    {
        harness::Session session(PROBE_MODULE);
        session.run(80, {{2, hw::keyStart}});
        first = session.picture().pixels;
    }
    EXPECT_TRUE(back == first);
}

TEST(FruitCounterGolden, NeverShownInStoryPlayOrWithTwoPlayers) {
    for (uint16_t mode : {uint16_t(hw::keyR), uint16_t(hw::keyL), uint16_t(hw::keyL | hw::keyR)})
        EXPECT_TRUE(framesShown({{0, mode}, {2, hw::keyStart}}, 40).empty()) << mode;
}

}  // namespace
