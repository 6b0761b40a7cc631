// Mamacuda's crew in the warehouse by the headless harness: goon towers at
// both ends of the loading floor whose bottom goons block the player, the
// submarine's ram nose extending and ramming along the floor, and a bombing
// raid with its warning signs, beams of light, bombs and the floor alight.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kRight},  // into the right-hand tower's blocker
    {150, 0},
    {190, kLeft},  // back across the floor, under the nose
    {230, 0},
    {420, kRight},
    {470, 0},
};

const storyboard::Shot kShots[] = {
    {60, "submarine_goon_towers"},       // a tower of three at each end of the floor
    {120, "submarine_blocked"},          // the right-hand tower's bottom goon holds the player back
    {240, "submarine_nose_ram"},         // the nose rammed out along the floor on its chain
    {400, "submarine_warnings"},         // the warning signs over the floor, a beam of light
    {470, "submarine_floor_alight"},     // beams, a flame bomb landed, the floor burning
    {540, "submarine_bombs_and_flames"},
};
constexpr int kFrames = 700;

TEST(SubmarineStoryboard, GoonTowersBlockersTheRamAndABombingRaid) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("SUBMARINE_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        log.frame = frame;
        compared += storyboard::takeShots(session.picture(), frame, kShots, "SUBMARINE_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    EXPECT_EQ(log.count("Submarine raid: goon towers at frame"), 1);
    EXPECT_EQ(log.count("Submarine raid: the nose rams at frame"), 1);
    EXPECT_EQ(log.count("Submarine raid: bomb "), 4);
}

}  // namespace
