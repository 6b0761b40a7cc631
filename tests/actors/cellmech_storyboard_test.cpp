// A scripted run of the cell-rewriting props' fixture level through the
// headless harness, as a player would make it: up to a wall of breakable
// blocks across a low corridor, shooting the bottom block away, crawling
// through the gap, and the block reforming behind; then in the hall, a shot
// that only shakes a bamboo clump, the laser blade taken (the probe's
// Select) and a slash that cuts the nearer clump, which grows back once the
// player has left its place. Over the bamboo into the second hall: a falling
// platform that shakes under the player, drops into its pit and breaks; the
// bridge's switch (the probe's second Select) and the bridge extending
// across a gap in its cutscene; two blocks of dry ground walked over, then
// crumbled by the story cue (third Select); the trapdoors' switch (fourth
// Select) opening two trapdoors and shutting an inverted one, one after the
// other, the camera looking at each. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kA = hw::keyA, kB = hw::keyB, kSelect = hw::keySelect;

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
    {800, kRight},   // on into the second hall, over the bamboo
    {815, kRight | kA},
    {845, kRight},
    {1097, 0},       // onto the falling platform over the pit
    {1190, kRight | kA},  // out of the pit
    {1220, kRight},  // up to the gap
    {1340, 0},
    {1350, kSelect}, // the bridge's switch
    {1352, 0},
    {1560, kRight},  // over the bridge and the dry ground
    {1673, 0},
    {1680, kSelect}, // the dry ground's cue
    {1682, 0},
    {1710, kSelect}, // the trapdoors' switch
    {1712, 0},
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
    {1120, "falling_shaking"},  // the player on a falling platform: it shakes
    {1150, "falling_dropping"}, // dropping into the pit with the player on it
    {1156, "falling_landed"},   // landed: broken into rocks, gone for now
    {1440, "bridge_extending"}, // the bridge's switch: the camera on it, pieces sliding out from both banks
    {1520, "bridge_out"},       // the bridge across the gap
    {1640, "dryground_standing"},  // over the bridge, on two blocks of dry ground
    {1695, "dryground_crumbled"},  // the cue: both crumble into chunks, the pit open
    {1756, "trapdoor_swinging"},   // the trapdoors' switch: the first flap swings down
    {1830, "trapdoor_next"},       // the camera on to the next of the chain
    {2000, "trapdoors_switched"},  // the chain done, the camera back on the player
};
constexpr int kFrames = 2100;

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
