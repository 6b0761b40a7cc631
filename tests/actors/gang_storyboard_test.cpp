// The gang fight on the rising lift by the headless harness, in the game's
// own lift level: the player walks from the arena's save point onto the
// lift's trigger, the fight starts (one member in, the other two teleporting
// away), the lift climbs while the player turns and shoots left and right,
// the members come in one at a time and fall, a robot comes at a stop, the
// middle script's pause and the heal-up, and the end script's name in the
// log once the last member has fallen. Golden pictures at chosen frames.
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

constexpr int kFrames = 1500;
constexpr int kWalkTo = 150;  // frames of walking right from the save point onto the trigger

// Walks onto the lift, then turns and fires every 30 frames, left and right by turns.
std::vector<KeyStep> keyScript() {
    std::vector<KeyStep> s = {{0, 0}, {20, kRight}, {kWalkTo, 0}};
    bool left = true;
    for (int f = kWalkTo + 30; f < kFrames; f += 30) {
        s.push_back({f, left ? kLeft : kRight});
        s.push_back({f + 2, 0});
        s.push_back({f + 4, kB});
        s.push_back({f + 8, 0});
        left = !left;
    }
    return s;
}

const storyboard::Shot kShots[] = {
    {140, "gang_vuvirevur_comes_in"},          // on the lift's left end, the teleport's dust behind the player
    {170, "gang_axe_wound_up"},
    {880, "gang_riveze_comes_in"},             // at the right end, a scan bot on the left
    {940, "gang_scan_bot_at_a_stop"},
    {1040, "gang_rarevu_and_the_hunting_bot"},  // the maintenance bot's warning over its drill
    {1150, "gang_boomerang_out"},
    {1180, "gang_rarevu_falls"},               // tumbling, exploding, through the lift
    {1400, "gang_fight_over"},
};
constexpr std::string_view kEndScript = "Script HuntdownEnd is not written yet.";
constexpr std::string_view kMiddleScript = "Script HuntdownMiddle is not written yet.";

TEST(GangStoryboard, TheFightOnTheRisingLiftFromTheTriggerToTheEndScript) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("GANG_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, keyScript(), [&](int frame) {
        log.frame = frame;
        storyboard::dumpEvery(session.picture(), frame, 10, "GANG_STORYBOARD_DUMP");
        compared += storyboard::takeShots(session.picture(), frame, kShots, "GANG_STORYBOARD_DUMP_ALL", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    EXPECT_EQ(log.count(kMiddleScript), 1);
    EXPECT_EQ(log.count(kEndScript), 1);
    const int endFrame = log.firstFrame(kEndScript);
    EXPECT_GT(endFrame, 1000);
    std::printf("the end script started at frame %d\n", endFrame);
}

}  // namespace
