// A scripted run through the ensis family's fixture level, through the
// headless harness, as a player would make it: walking east toward two
// eggs, he comes near the first, which wakes and hatches an ensis that leaps
// out at him; the second hatches as he passes it and its ensis leaps too.
// Golden pictures at chosen frames.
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
    {40, kRight},  // east, toward the eggs
};

const storyboard::Shot kShots[] = {
    {160, "ensis_eggs_ahead"},      // two eggs resting ahead of the player
    {262, "ensis_egg_waking"},      // the first egg, the player beside it
    {280, "ensis_egg_hatched"},     // its shell empty, its ensis leaping out
    {300, "ensis_hatchlings_leap"}, // both eggs hatched, two ensis in the air
};
constexpr int kFrames = 301;

TEST(EnsisStoryboard, TheEggsHatchAsThePlayerComesNear) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "ENSIS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
