// A scripted run through the worms' fixture level, through the headless
// harness, as a player would make it: walking east, the worm slides out of
// its nest along the road toward the player; shots burst its segments and
// drive its head home, and the beaten nest spits its shards at him. Back
// west, the player walks off the road into the giant worm's pit: the worm
// rises out of the ground, its jaws open, and bites. Golden pictures at
// chosen frames.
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
    {20, kRight},  // toward the nest
    {80, 0},       // near: the worm comes out along the road
    {150, kB}, {154, 0}, {162, kB}, {166, 0}, {174, kB}, {178, 0}, {186, kB}, {190, 0},
    {198, kB}, {202, 0}, {210, kB}, {214, 0}, {222, kB}, {226, 0}, {234, kB}, {238, 0},
    {246, kB}, {250, 0}, {258, kB}, {262, 0}, {270, kB}, {274, 0}, {282, kB}, {286, 0},
    {294, kB}, {298, 0}, {306, kB}, {310, 0}, {318, kB}, {322, 0}, {330, kB}, {334, 0},
    {420, kLeft},  // back west, off the road into the giant worm's pit
};

const storyboard::Shot kShots[] = {
    {120, "worms_reaching"},      // out of its nest along the road, its head open toward him
    {340, "worms_beaten"},        // driven home: the nest spitting its shards at him
    {608, "worms_giant_rising"},  // the giant worm up out of the pit, its jaws parting
    {650, "worms_giant_bites"},   // risen over the road with him in its mouth, its column down the pit
};
constexpr int kFrames = 651;

TEST(WormsStoryboard, TheNestsWormIsBeatenAndTheGiantWormBites) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "WORMS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
