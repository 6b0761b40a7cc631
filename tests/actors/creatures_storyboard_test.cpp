// A scripted run through the creatures' fixture level, through the headless
// harness, as a player would make it: walking onto the first flower, which
// rustles, bursts out and bites; a warp bolt shot weakens it and it flashes;
// stepping on it again brings it up, and the next warp bolt takes it away as
// a rising white silhouette, with the toast of the first species found.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB, kL = hw::keyL;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {40, kRight},       // on to the first flower
    {60, kRight | kL},  // charging the gun on the way
    {118, kL},          // standing on its edge: it rustles, bursts and bites
    {172, kL | kB},     // the warp bolt, while it is up
    {174, 0},
    {200, kL},          // charging again (once the gun has cooled) while it sinks
    {262, kL | kRight},  // back onto it
    {294, kL},
    {344, kL | kB},  // up again and biting: the warp bolt takes it
    {346, 0},
};

const storyboard::Shot kShots[] = {
    {100, "flower_buried"},    // the heap and its leaves ahead of the player
    {158, "flower_bursting"},  // the bud pushing out, clods flying
    {170, "flower_biting"},    // jaws wide, the player thrown off with his shield broken
    {178, "flower_weakened"},  // hit by the warp bolt: hurt, in the capture colours
    {230, "flower_flashing"},  // back in the ground, still flashing
    {358, "flower_captured"},  // its white silhouette rising, the toast of the first species
};
constexpr int kFrames = 360;

TEST(CreaturesStoryboard, AFlowerBitesIsWeakenedAndCaptured) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "CREATURES_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
