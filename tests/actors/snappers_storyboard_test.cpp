// A scripted run through the east hall of the springs' fixture level,
// through the headless harness, as a player would make it: a spiky ball
// drops onto a block in the air and rolls round it; walking on, the player
// comes near a flower that is a snapper, which rears out of the ground and
// brings its segments up behind it; his shots make the whole chain rear up
// and roar, and it runs at him. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kB = hw::keyB;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {100, kRight},  // on toward the flower
    {375, 0},       // near enough: it comes out
    {392, kB},      // a shot into the head as it comes up
    {395, 0},
    {430, kLeft},   // backing off as the chain comes on
};

const storyboard::Shot kShots[] = {
    {20, "spikyball_on_block"},    // dropped onto the block, rolling along its top
    {90, "spikyball_round_edge"},  // over the edge and down the block's side
    {384, "snapper_emerging"},     // the flower's heap breaking open, the head coming up
    {416, "snapper_roaring"},      // shot: reared up, roaring at him
    {470, "snapper_running"},      // the chain out behind it, running at him
};
constexpr int kFrames = 480;

TEST(SnappersStoryboard, ABallRollsRoundABlockAndASnapperComesOutAngry) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "SNAPPERS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
