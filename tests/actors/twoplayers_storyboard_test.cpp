// A scripted run of both players through the two players' fixture hall,
// through the headless harness, each on its own keys (the probe's script):
// both fire a shot and charge; the robot's power shot flies east and the
// hero's shrink ray makes the robot small; the small robot
// hops west firing peas while the hero takes the drill and bores through
// the obsidian block; the robot grows back; both hand in their guns and slash;
// they run apart, the screen between them; back together, the robot barks
// and the hero holds the weapon-switch key a while and lets go; both run
// east, the robot hops onto a step, teeters at its edge and lands on a
// conveyor belt. Golden pictures at chosen frames.
//
// The same run again in the runner's own input path: the script's keys held
// as buttons and sticks on two virtual pads, one a player, read by the game
// as in a two-player game; the same pictures come out.
#include <gtest/gtest.h>

#include <iterator>

#include "game_folder.h"
#include "tests/actors/two_pads.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

const storyboard::Shot kShots[] = {
    {36, "twoplayers_both_fire"},      // a bullet from each gun, each muzzle flashing
    {104, "twoplayers_both_charged"},  // both glows full, each in its player's colours
    {116, "twoplayers_shrink_ray"},    // the hero's shrink ray on the robot, the robot's power shot flying on
    {135, "twoplayers_robot_shrunk"},  // the robot small, its shield small with it
    {170, "twoplayers_robot_hops"},    // the small robot in the air, a pea ahead of it; the hero's drill out
    {286, "twoplayers_drilling"},      // the hero boring out of the obsidian block, chips flying
    {570, "twoplayers_grown_back"},    // the robot full size again where it stood small
    {592, "twoplayers_both_slash"},    // both swords swinging
    {662, "twoplayers_apart"},         // run apart, the screen between them
    {696, "twoplayers_bark"},          // back together, the robot barking
    {740, "twoplayers_switch_held"},   // the hero holding the weapon-switch key: whitening, sparkles
    {780, "twoplayers_switch_let_go"}, // let go: the hero's colours back
    {1030, "twoplayers_teeter"},       // the robot teetering at the step's east edge
    {1072, "twoplayers_belt_landing"}, // down off the step onto the conveyor belt, the hero following
};
constexpr int kFrames = 1073;

TEST(TwoPlayersStoryboard, BothPlayersFireChargeShrinkDrillAndSlash) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, {}, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TWOPLAYERS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

TEST(TwoPlayersStoryboard, TheSameRunOnTwoPadsThroughTheRunner) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PADS_PROBE_MODULE);
    int compared = 0;
    test::playOnTwoPads(session, PADS_PROBE_MODULE, kFrames, [&](int f) {
        compared += storyboard::takeShots(session.picture(), f, kShots, "TWOPLAYERS_PADS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
