// A scripted run of both players through the two players' fixture hall,
// through the headless harness, each on its own keys (the probe's script):
// both fire a shot and charge; the robot's power shot bursts on the east
// wall and the hero's shrink ray makes the robot small; the small robot
// hops west firing peas while the hero takes the drill and bores through
// the shard rock; the robot grows back; both hand in their guns and slash;
// then they run apart, the screen between them. Golden pictures at chosen
// frames.
#include <gtest/gtest.h>

#include <iterator>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

const storyboard::Shot kShots[] = {
    {36, "twoplayers_both_fire"},        // a bullet from each gun, each muzzle flashing
    {104, "twoplayers_both_charged"},    // both glows full, each in its player's colours
    {135, "twoplayers_robot_shrunk"},    // the shrink ray's burst at the hero's side, the robot small
    {200, "twoplayers_robot_hops"},      // the small robot in the air, a pea ahead of it; the hero's drill out
    {290, "twoplayers_drilling"},        // the hero inside the shard rock, chips flying
    {545, "twoplayers_grown_back"},      // the robot full size again
    {592, "twoplayers_both_slash"},      // both swords swinging
    {680, "twoplayers_apart"},           // running apart, the screen between them
};
constexpr int kFrames = 681;

TEST(TwoPlayersStoryboard, BothPlayersFireChargeShrinkDrillAndSlash) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, {}, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TWOPLAYERS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
