// The shield and a death as a player meets them on the proving grounds,
// through the real module and a level's own scene: a walk onto the spikes
// makes the shield fuzz and break, the player blinks, the shield grows back;
// then the shield breaks again, and a jump back onto the spikes without it
// kills: the tumble, the fall, the fade, and the level coming back with the
// player at its start. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kJump = hw::keyA;

// Handheld keys held from each frame on (A is Jump).
const std::vector<KeyStep> kScript = {
    {0, 0},
    {50, kRight},           // onto the spikes, and stand there
    {70, 0},
    {95, kLeft | kJump},    // the shield broke: back to the start
    {110, kJump},
    {112, 0},
    {250, kRight},          // onto the spikes again
    {265, 0},
    {292, kLeft | kJump},   // broken again: away
    {307, kJump},
    {309, 0},
    {360, kRight | kJump},  // and back onto them without the shield
    {372, kJump},
    {380, 0},
};

using storyboard::Shot;
const Shot kShots[] = {
    {45, "shield_up"},    {80, "shield_fuzzes"},  {91, "shield_breaks"},     {96, "shield_shards"},
    {130, "blinking"},    {225, "shield_grows"},  {245, "shield_back"},      {406, "spikes_kill"},
    {440, "tumbling"},    {470, "falling"},       {488, "fading"},           {550, "level_back"},
    {575, "level_back_shield"},
};
constexpr int kFrames = 580;

TEST(PlayerDamageStoryboard, TheShieldBreaksGrowsBackAndADeathRestartsTheLevel) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    session.run(kFrames, kScript, [&](int frame) {
        storyboard::takeShots(session.picture(), frame, kShots, "PLAYER_STORYBOARD_DUMP", "d");
    });
}

}  // namespace
