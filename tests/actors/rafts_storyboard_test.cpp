// The piranha and the raft through the headless harness, in the lower hall
// of the water's fixture level: the piranha leaps out of its pool beside
// the player; he jumps onto the raft, walks to its east end and rides it
// across the pool to the raft wall at the far end. Golden pictures at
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
constexpr uint16_t kJump = hw::keyA;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kRight},
    {92, kRight | kJump},  // onto the raft
    {104, kRight},
    {158, 0},  // east of its middle: it drifts east
};

const storyboard::Shot kShots[] = {
    {30, "rafts_piranha_leap"},  // out of its pool with a splash, turned upward
    {170, "rafts_aboard"},       // east of its middle: it starts to drift
    {300, "rafts_drifting"},     // across the pool at its top speed
    {650, "rafts_far_wall"},     // stopped at the raft wall by the far bank
};
constexpr int kFrames = 760;

TEST(RaftsStoryboard, APiranhaLeapsAndTheRaftCrosses) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "RAFTS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
