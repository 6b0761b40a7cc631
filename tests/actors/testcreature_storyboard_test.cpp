// A scripted run past the axe thrower's stand-in in the creatures' hall,
// through the headless harness: she stands facing the player, her face laid
// over her mirrored body; he walks past her and she turns to face him
// again, facing west now, without the face sprite. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kLeft = hw::keyLeft, kRight = hw::keyRight;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {70, kLeft},  // past her, well to her west
    {140, 0},
    {142, kRight},  // turning back to face her
    {144, 0},
};

const storyboard::Shot kShots[] = {
    {60, "testcreature_facing_east"},   // facing the player to her east, her face over her mirrored body
    {160, "testcreature_facing_west"},  // turned to the player now west of her
};
constexpr int kFrames = 161;

TEST(TestCreatureStoryboard, SheTurnsToFaceThePlayer) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TESTCREATURE_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
