// The characters who follow the player, through the headless harness: the
// Professor following through the outpost's basement, and Rudodir coming
// down by parachute. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kLeft = hw::keyLeft;

void run(int frames, const std::vector<KeyStep>& keys, std::span<const storyboard::Shot> shots, const char* prefix) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(frames, keys, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, shots, "NPC_STORYBOARD_DUMP", prefix);
    });
    EXPECT_EQ(compared, static_cast<int>(shots.size()));
}

#ifdef FOLLOWERS_BASEMENT
const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kLeft},
    {400, 0},
};
const storyboard::Shot kShots[] = {
    {40, "basement_waiting"},         // the Professor waits a little way off the player
    {120, "basement_following"},      // running after the player along the storeroom
    {200, "basement_at_the_shaft"},   // the player drops down the shaft; he is still above
    {240, "basement_falling"},        // he follows him down
    {350, "basement_landed"},         // down after him, landing
    {400, "basement_caught_up"},      // running back beside the player at the bottom
};
TEST(FollowersStoryboard, TheProfessorFollowsThroughTheBasement) { run(420, kScript, kShots, "basement"); }
#else
const std::vector<KeyStep> kScript = {{0, 0}};
const storyboard::Shot kShots[] = {
    {230, "parachute_coming_down"},  // Rudodir under the open canopy
    {290, "parachute_landing"},      // about to land by the fence
    {316, "parachute_landed"},       // standing, the canopy thrown off and drifting away
};
TEST(FollowersStoryboard, RudodirComesDownByParachute) { run(330, kScript, kShots, "parachute"); }
#endif

}  // namespace
