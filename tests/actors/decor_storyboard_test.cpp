// A scripted run through the decorations' fixture hall in the headless
// harness: the player walks past the council's crest and trapdoor, a slime
// puddle and the shack sign, has the hint ring shown (a herb springing up
// in it, smoke beside it), stands at the arcade cabinet under
// its talk arrow, and watches the herb collected.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kRight},  // along the hall, past the crest, the trapdoor and the slime
    {200, 0},      // under the shack sign
    {215, kSelect},  // the hint ring shown, the herb and the smoke made
    {217, kRight},
    {265, 0},
    {290, kRight},  // on to the cabinet
    {345, 0},
    {385, kSelect},  // the herb collected
    {387, 0},
};

const storyboard::Shot kShots[] = {
    {20, "decor_start"},        // the crest on the wall, the trapdoor's leaves in the floor
    {210, "decor_sign"},        // at the shack sign: the player in front of it
    {250, "decor_herb_grows"},  // the ring lit round the herb springing up, smoke beside it
    {380, "decor_cabinet"},     // at the cabinet: its screen playing, the talk arrow over it, sparks
    {391, "decor_herb_taken"},  // the herb white and squeezing away
};
constexpr int kFrames = 400;

TEST(DecorStoryboard, DecorationsAndEffectsAlongTheHall) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "DECOR_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
