// A scripted run of the carrying platforms' fixture level through the
// headless harness, as a player would see it: the player drops onto a
// contact platform, which carries it up its path and waits at the top while
// ridden; the player walks off and along to the junk: a wider platform runs
// round its loop (carrying a pile that fell on it), elevator cars rise from
// the foot of their shaft, and junk piles slide out of their spawner and
// come to rest tilted on a slope. Golden pictures at chosen frames.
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
    {140, kRight},  // off the platform at the top and along to the junk
    {205, 0},
};

const storyboard::Shot kShots[] = {
    {40, "platform_boarded"},     // landed on the contact platform at the foot of its path
    {80, "platform_rising"},      // carried up; a car rises from the shaft's foot
    {130, "platform_top"},        // waiting at the top while ridden; the loop platform beside
    {215, "junk_carried"},        // down on the floor: a pile rides the loop platform, one lies on the slope
    {300, "junk_tilted"},         // a pile tilted on the slope, the next one falling
};
constexpr int kFrames = 310;

TEST(PlatformsStoryboard, ContactAndLoopingPlatformsElevatorCarsAndJunk) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "PLATFORMS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
