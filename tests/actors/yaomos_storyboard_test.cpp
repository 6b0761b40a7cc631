// A scripted run through the yaomos' fixture level, through the headless
// harness, as a player would make it: from the step he drops to the floor
// where the yaomo sees him, hops back onto the step as it stamps, and it
// charges into the step's wall and lies dazed under its stars. He steps
// onto its back; it gets up, turns and walks east with him into the pool,
// where it sinks, its picture cut at the water's surface. Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kA = hw::keyA;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},       // off the step, into the yaomo's sight
    {42, 0},
    {52, kLeft | kA},   // back up onto the step as it stamps
    {64, kLeft},
    {68, 0},
    {150, kRight},      // onto its back while it lies dazed
    {160, 0},
};

const storyboard::Shot kShots[] = {
    {84, "yaomos_charge"},    // head down, running at the step
    {150, "yaomos_dazed"},    // crashed into the step's wall, the stars over its head
    {450, "yaomos_ride"},     // up again, walking east with the player on its back
    {660, "yaomos_sinking"},  // in the pool with him, cut at the surface
};
constexpr int kFrames = 661;

TEST(YaomosStoryboard, AChargeACrashARideAndASinking) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "YAOMOS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
