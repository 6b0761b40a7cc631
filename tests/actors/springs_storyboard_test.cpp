// A scripted run through the springs' and saw blades' fixture level, through
// the headless harness, as a player would make it: he hops onto the green
// mushroom spring, which squashes and throws him up; on the red one he holds
// the jump key and is thrown much higher; beyond, a saw blade set into the
// floor spins as it runs along its track, comes back and breaks his shield.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kA = hw::keyA;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {40, kRight},
    {88, kRight | kA},  // a hop onto the green spring
    {96, kRight},
    {153, kRight | kA}, // onto the red one, the jump key held
    {162, kA},
    {300, kRight},      // on toward the saw blade
    {395, 0},
};

const storyboard::Shot kShots[] = {
    {116, "spring_green_throw"},  // the green cap pressed flat, the player lifting off it
    {200, "spring_red_throw"},    // the red cap flat under a high throw
    {240, "spring_thrown_high"},  // the player thrown up under the hall's ceiling
    {455, "sawblade_running"},    // the blade spinning back along its track toward him
    {469, "sawblade_hit"},        // its touch breaks his shield
};
constexpr int kFrames = 470;

TEST(SpringsStoryboard, ThrownByTheSpringsPastASawBlade) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "SPRINGS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
