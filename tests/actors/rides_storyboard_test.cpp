// A scripted run of the rides' fixture level through the headless harness,
// as a player would make it: onto a crate and into it, walking it into an
// x-ray machine (leaving is refused there) and out again, climbing out; a
// spin trap catching the player and flinging it up; then, on the ledge of
// the right room, a leaf ridden down the slide with a jump, until it runs
// into the block at its foot. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kUp = hw::keyUp, kDown = hw::keyDown,
                   kA = hw::keyA, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},       // a running jump onto the crate
    {30, kRight | kA},
    {44, kRight},
    {52, 0},
    {70, kDown},        // in
    {72, 0},
    {130, kRight},      // walk it into the x-ray machine's arch
    {345, 0},
    {355, kUp},         // refused there
    {357, 0},
    {375, kLeft},       // back out of the machine
    {520, 0},
    {540, kUp},         // out
    {542, 0},
    {580, kRight},      // up to the spin trap
    {695, 0},
    {712, kRight | kA}, // onto it while it rests at the bottom
    {724, kRight},
    {732, 0},
    {880, kSelect},     // to the leaf's ledge
    {882, 0},
    {960, kRight | kA}, // onto the leaf
    {975, kRight},
    {985, 0},
    {1090, kA},         // the leaf jumps off the slide
    {1100, 0},
};

const storyboard::Shot kShots[] = {
    {66, "crate_stood_on"},       // on the crate, its arrow above
    {90, "crate_climbing_in"},    // down through the lid, the flaps open
    {200, "crate_walking"},       // the crate walks on the player's feet
    {345, "crate_xrayed"},        // in the machine's arch: seen through
    {362, "crate_exit_refused"},  // Up in the machine: still inside, the camera shaken
    {548, "crate_left"},          // out of the crate, clear of the machine
    {750, "trap_caught"},         // caught on the trap at the bottom of its run
    {790, "trap_rising"},         // held while it rises
    {808, "trap_launch"},         // flung up at the top of its run
    {965, "leaf_resting"},        // the leaf floats at the top of the slide
    {1000, "leaf_boarded"},       // landed on it
    {1060, "leaf_sliding"},       // down the slide, leaning with it
    {1112, "leaf_jump"},          // off the slide in a jump
    {1330, "leaf_wrecked"},       // into the block: the wreck, the rider thrown off
};
constexpr int kFrames = 1340;

TEST(RidesStoryboard, ACrateAnXrayMachineASpinTrapAndALeaf) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "RIDES_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
