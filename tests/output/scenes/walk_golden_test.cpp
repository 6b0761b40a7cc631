// A scripted walk along a wide synthetic level through the harness: the
// stand-in markers of the level's entities appear as the camera nears them
// and are made again when it comes back after leaving them; then a travel to
// level point 276 lands the player in the second level at the point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

using harness::KeyStep;

// Handheld keys held from each frame on (Select travels to point 276).
const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, hw::keyRight},  // walk right, well past the entity at x 1000
    {800, hw::keyLeft},  // and back
    {1350, hw::keySelect},
    {1351, 0},
};

struct Shot {
    int frame;
    const char* name;
};
// The entity at x 1000 (kind 213) is made only when the camera centre is
// within 60 px of it, so it appears in the middle of the screen; walking
// back after it was removed, it appears there again.
const Shot kShots[] = {
    {20, "walk_start"},          // the player at the level's start, the first markers
    {411, "before_near"},        // x 1000 on screen, not made yet
    {412, "marker_appears"},     // made: 213 at the top
    {1115, "back_before_near"},  // walking back: not there
    {1116, "marker_again"},      // made again
    {1351, "arrival"},           // the first frame of level 26: the player at point 276
    {1419, "arrival_settled"},   // down on the floor
};
constexpr int kFrames = 1420;

TEST(LevelWalk, MarkersComeAndGoWithTheCameraAndATravelLandsAtItsPoint) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    const char* dump = std::getenv("LEVEL_WALK_DUMP");
    if (dump) std::filesystem::create_directories(dump);
    session.run(kFrames, kScript, [&](int frame) {
        if (dump) harness::writePng(std::string(dump) + "/f" + std::to_string(frame) + ".png", session.picture());
        for (const Shot& s : kShots)
            if (s.frame == frame) {
                const auto r = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + s.name + ".png",
                                                          GOLDEN_FAILURE_DIR, s.name);
                EXPECT_TRUE(r.ok) << r.message;
            }
    });
}

}  // namespace
