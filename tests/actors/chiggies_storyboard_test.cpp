// A scripted run over the chiggies' ground of the yaomos' fixture level,
// through the headless harness, as a player would make it: walking east he
// comes into a chiggy's sight; it curls, revs and rolls at him, knocks him
// back and bounces off the pillar behind him. He charges a shot and breaks
// its shell. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kB = hw::keyB, kL = hw::keyL;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},  // east, into its sight
    {40, 0},
    {150, kRight},  // facing it again
    {152, kL},      // charging a shot
    {210, kL | kB},
    {212, 0},
};

const storyboard::Shot kShots[] = {
    {100, "chiggies_rolling"},  // the ball rolling at him
    {240, "chiggies_broken"},   // the shell broken by the charge shot
};
constexpr int kFrames = 241;

TEST(ChiggiesStoryboard, AChiggyRollsAndItsShellBreaks) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "CHIGGIES_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
