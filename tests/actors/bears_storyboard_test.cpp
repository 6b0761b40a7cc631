// The bear duo's fight by the headless harness, from the bears' arrival to
// the end script: the two teleporting in thin and tall, grenades and shots
// while the platforms are away, a platform falling on the shooter and the
// daze stars over it, every platform dropping with the bar one unit down,
// homing missiles with their pointers while the bears are away, the bears
// back in, the platforms returning, the finale, and the end script started
// once the last bear falls (the probe logs it). Golden pictures at chosen frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kB = hw::keyB;
constexpr uint16_t kLeft = hw::keyLeft;
constexpr uint16_t kRight = hw::keyRight;

// The player stays on the pillar: he shoots now and then and takes a few
// steps (the probe puts him on the middle platform when a bear can be
// beaten); once the platform has fallen he steps aside off the beaten bear.
const std::vector<KeyStep> kScript = {
    {0, 0},       {100, kB},    {104, 0},     {200, kRight}, {208, 0},      {300, kB},    {304, 0},
    {400, kLeft}, {408, 0},     {670, kLeft}, {684, 0},      {900, kB},     {904, 0},     {1200, kRight},
    {1206, 0},    {2300, kB},   {2304, 0},    {2440, kLeft}, {2454, 0},
};

const storyboard::Shot kShots[] = {
    {42, "bears_teleport_in"},           // thin and tall in the tall dust
    {250, "bears_grenade_and_shot"},     // the grenadier on its ledge, the shooter on the pillar
    {640, "bears_platform_over_shooter"},
    {680, "bears_shooter_dazed"},        // the platforms dropped, stars over the shooter
    {779, "bears_teleport_out"},
    {962, "bears_missile_arrow"},
    {2300, "bears_platforms_return"},
    {2730, "bears_missile_pair"},
    {4150, "bears_finale_missile"},
    {4200, "bears_finale_beaten"},       // the last bear beaten: the end script bursts the missile
};
constexpr int kFrames = 4300;
constexpr std::string_view kEndScript = "The fight's end script runs.";

TEST(BearsStoryboard, TheDuoFightFromTheBearsArrivalToTheEndScript) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("BEARS_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        log.frame = frame;
        storyboard::dumpEvery(session.picture(), frame, 10, "BEARS_STORYBOARD_DUMP");
        compared += storyboard::takeShots(session.picture(), frame, kShots, "BEARS_STORYBOARD_DUMP_ALL", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    EXPECT_EQ(log.count(kEndScript), 1);
    const int endFrame = log.firstFrame(kEndScript);
    EXPECT_GT(endFrame, 3000);
    std::printf("the end script started at frame %d\n", endFrame);
}

}  // namespace
