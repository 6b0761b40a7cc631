// A scripted run over the chiggies' ground of the yaomos' fixture level,
// through the headless harness, as a player would make it: walking east he
// comes into a chiggy's sight; it curls, revs and rolls at him. He jumps
// over the ball, which bounces off the pillar behind him and comes to rest;
// he turns, charges a shot and breaks its shell. Golden pictures at chosen
// frames.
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
    {20, kRight},  // east, into its sight
    {40, 0},
    {166, kA},     // over the ball as it rolls at him
    {182, 0},
    {196, kLeft},  // facing it as it bounces off the pillar
    {198, 0},
    {200, kL},     // charging a shot
    {262, kL | kB},
    {264, 0},
};

const storyboard::Shot kShots[] = {
    {100, "chiggies_revving"},  // curled up, revving on the spot
    {150, "chiggies_rolling"},  // the ball rolling at him
    {226, "chiggies_bounced"},  // thrown back up off the pillar, having missed him
    {276, "chiggies_broken"},   // the shell in pieces after the charge shot, the chiggy bare
};
constexpr int kFrames = 277;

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
