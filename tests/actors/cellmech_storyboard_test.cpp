// A scripted run of the cell-rewriting props' fixture level through the
// headless harness, as a player would make it: up to a wall of breakable
// blocks across a low corridor, shooting the bottom block away, crawling
// through the gap, and the block reforming behind; then in the hall, a shot
// that only shakes a bamboo clump, the laser blade taken (the probe's
// Select) and a slash that cuts the nearer clump, which grows back once the
// player has left its place. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kB = hw::keyB, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},  // up to the wall
    {120, 0},
    {130, kB},     // a shot at the bottom block
    {132, 0},
    {170, kRight}, // through the gap and on into the hall
    {230, 0},
    {380, kRight},
    {470, 0},
    {480, kB},     // a shot at the bamboo in the hall
    {482, 0},
    {520, kSelect},  // the laser blade in hand, the gun away
    {522, 0},
    {530, kRight},   // up to the bamboo
    {600, 0},
    {620, kB},       // a slash
    {622, 0},
    {690, kLeft},    // out of the cut clump's place
    {725, 0},
};

const storyboard::Shot kShots[] = {
    {110, "block_wall"},        // the wall across the corridor, glinting
    {143, "block_crumbling"},   // the bottom block falls apart
    {166, "block_gap"},         // gone: its cells are the level's
    {200, "block_passed"},      // the player through the gap
    {280, "block_reformed"},    // reformed behind the player
    {498, "bamboo_wobble"},     // the shot only makes the clump wobble
    {638, "bamboo_slash"},      // the blade swung at the clumps
    {645, "bamboo_cut"},        // the nearer clump cut, its pieces flying
    {680, "bamboo_stumps"},     // the player stands in its place: it waits
    {790, "bamboo_grown"},      // grown back once the place was clear
};
constexpr int kFrames = 800;

TEST(CellMechStoryboard, AWallOfBreakableBlocksAndBamboo) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "CELLMECH_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
