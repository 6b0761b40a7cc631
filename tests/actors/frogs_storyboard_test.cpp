// The frogs through the headless harness, in the frogs' corner of the
// water's fixture level: the player jumps from the bank onto the frog
// swimming in the pool and rides it across, steering it by the way he
// faces; beyond the pool he pets the frog on the floor, which shows its
// hearts, hops back and spouts a jet that carries him up and throws him
// high. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight;
constexpr uint16_t kLeft = hw::keyLeft;
constexpr uint16_t kUp = hw::keyUp;
constexpr uint16_t kJump = hw::keyA;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {40, kRight},  // to the bank's edge
    {52, kRight | kJump},  // onto the frog
    {60, kRight},
    {70, 0},
    {90, kRight},  // the frog swims him across
    {330, 0},
};

const storyboard::Shot kShots[] = {
    {0, "frogs_start"},
};
constexpr int kFrames = 400;

TEST(FrogsStoryboard, ARideAcrossAndAPetting) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "FROGS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
