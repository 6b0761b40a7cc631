// The gang fight on the rising lift by the headless harness, in the game's
// own lift level: the player walks from the arena's save point onto the
// lift's trigger, the fight starts (one member in, the other two teleporting
// away), the lift climbs while the player turns and shoots left and right,
// the members come in one at a time and fall, a robot comes at a stop, the
// middle script's pause with the two left's banter and the heal-up, and the
// end script's card once the last member has fallen (the probe logs it).
// Golden pictures at chosen frames.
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

constexpr int kFrames = 2700;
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
    {140, "gang_first_comes_in"},  // the first member in beside the player, the teleport's dust
    {170, "gang_first_at_work"},  // the member behind the player, the lift rising
    {880, "gang_pause_banter"},  // one member down: the two left lined up, the banter
    {940, "gang_pause_anna"},  // Anna Conda's answer
    {1040, "gang_pause_rarevu"},  // Rarevu's last word before the fight goes on
    {1150, "gang_back_in"},  // a member teleporting back in
    {1180, "gang_shots"},  // the player's shots along the lift
    {1400, "gang_robot_at_a_stop"},  // a robot at a stop
};
constexpr std::string_view kEndScript = "The bounty hunters' card is given.";  // by the end script, as the probe logs it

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
    EXPECT_EQ(log.count(kEndScript), 1);
    const int endFrame = log.firstFrame(kEndScript);
    EXPECT_GT(endFrame, 1000);
    std::printf("the end script started at frame %d\n", endFrame);
}

}  // namespace
