// A scripted run through the ensis family's fixture level, through the
// headless harness, as a player would make it: walking east he hops onto a
// docile ensis and stands on it, jumps off, shrinks it with the shrink ray
// and hops onto the small form, which he presses flat. On east toward two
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

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kA = hw::keyA, kB = hw::keyB, kL = hw::keyL;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {40, kRight},       // east, toward the ensis
    {128, kRight | kA}, // up onto its back
    {143, kRight},
    {168, 0},
    {200, kLeft | kA},  // off it, back west
    {212, kLeft},
    {225, 0},
    {235, kRight},      // facing it again
    {237, kL},          // charging the shrink ray
    {290, kL | kB},
    {292, 0},
    {336, kRight | kA},  // a hop onto the small form
    {342, kRight},
    {346, 0},
    {390, kRight},  // on east, toward the eggs
    {498, 0},       // stopping short of the pool
};

const storyboard::Shot kShots[] = {
    {185, "ensis_ridden"},          // the player standing on its back, the ensis held down
    {306, "ensis_shrinking"},       // the shrink ray's hit: its white silhouette closing in
    {366, "ensis_mini_squashed"},   // the small form pressed flat under the player's feet
    {430, "ensis_eggs_ahead"},      // two eggs resting ahead of the player
    {490, "ensis_egg_waking"},      // the first egg cracking, the player beside the second
    {498, "ensis_egg_hatched"},     // its shell empty, its ensis leaping out
    {530, "ensis_hatchlings_leap"}, // both eggs hatched, two ensis in the air
};
constexpr int kFrames = 560;

TEST(EnsisStoryboard, RiddenShrunkSquashedAndHatched) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "ENSIS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
