// A scripted run through the air's fixture level, through the headless
// harness, as a player would make it: the first fan's stream carries him
// east from his start, he walks on under the shaft where the air rises, and
// into the second fan's stream, which holds him back. Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {100, kRight},  // east, under the shaft and into the second fan's wind
};

const storyboard::Shot kShots[] = {
    {80, "air_fan_push"},        // carried east by the first fan, its stream of particles behind him
    {205, "air_updraught"},      // under the shaft, the particles rising up it
    {330, "air_against_wind"},   // walking into the second fan's stream
};
constexpr int kFrames = 331;

TEST(AirStoryboard, TheFansPushAndTheAirRises) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "AIR_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
