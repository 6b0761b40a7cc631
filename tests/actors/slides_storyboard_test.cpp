// A scripted run of the slide blocks' fixture level through the headless
// harness, as a player would make it: onto the wide block resting in the
// floor, whose trigger sends it (and the tall two-colour block beyond) along
// their paths; a ride over the pit standing still, then on under the other
// kinds hanging at rest. Golden pictures at chosen frames.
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
    {30, kRight},  // onto the block, into its trigger
    {112, 0},      // standing still while it slides
    {170, kRight}, // on, under the blocks at rest
};

const storyboard::Shot kShots[] = {
    {30, "slides_start"},       // the wide block resting level with the floor, the pit beyond
    {134, "slides_carrying"},   // the player riding it over the pit; the red block dropping beyond
    {140, "slides_turned"},     // the dropped block turned green with its sparks
    {154, "slides_arrived"},    // arrived at the far side, the player thrown on
    {280, "slides_at_rest"},    // the mirror column, the large and square blocks, a stone block
    {320, "slides_stones"},     // the two stone blocks
};
constexpr int kFrames = 330;

TEST(SlidesStoryboard, ASlideBlockCarriesThePlayerOverAPit) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "SLIDES_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
