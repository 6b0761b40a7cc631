// A scripted run through the obsidian hall of the robots' fixture level,
// through the headless harness, as a player would make it: charging the gun
// before the wall of obsidian blocks and blasting the lowest block away, then
// walking on under the others into the arena to its far wall, where a boss
// block drops from the ceiling behind the player (every block glowing hot
// while it falls), slides at him, squeezes him against the wall and stays
// there as a level block. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB, kL = hw::keyL, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kSelect},  // to the obsidian hall
    {22, 0},
    {60, kL},  // charge the gun
    {120, kL | kB},  // and fire the power shot at the wall
    {122, 0},
    {170, kRight},  // on under the blocks left standing, into the arena
    {265, 0},
    {280, kSelect},  // a boss block drops behind
    {282, 0},
};

const storyboard::Shot kShots[] = {
    {110, "obsidian_wall"},          // the wall of blocks, the gun charged
    {140, "obsidian_crumbling"},     // the lowest block in pieces after the hit-stop and flash
    {270, "obsidian_passed"},        // under the two blocks left, chips on the floor
    {290, "obsidian_boss_falling"},  // the boss block falling: every block glows hot
    {375, "obsidian_boss_sliding"},  // sliding at the player, pushing him to the wall
    {460, "obsidian_boss_stopped"},  // squeezed; at the wall a level block in its regular colours
};
constexpr int kFrames = 470;

TEST(ObsidianStoryboard, AChargeShotBreaksTheWallAndABossBlockSqueezes) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "OBSIDIAN_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
