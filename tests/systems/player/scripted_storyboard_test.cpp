// One scripted run on the proving grounds of what scripts and characters do
// to the player: a creature asks for a pat (the lean, the hand out, the
// pats); the switch key held until the player glows white and teleport
// sparkles rise, then let go (the glow fades back); the key held on until
// the ship's script starts; then, where the ship may not come, the key held
// for two refusals a minute apart. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game_folder.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint16_t kSwitch = hw::keySelect;  // the switch key in this probe

// Handheld keys held from each frame on; the pat-pat begins at frame 40.
const std::vector<harness::KeyStep> kScript = {
    {0, 0},
    {110, kSwitch},  // held 55 frames: glowing, sparkles
    {165, 0},        // let go: the glow fades back
    {200, kSwitch},  // held past 119 frames: the ship's script
    {330, 0},
    {350, kSwitch},  // the ship refused from frame 340: a toast every 60 frames held
    {480, 0},
};

using storyboard::Shot;
const Shot kShots[] = {
    {44, "scripted_pat_lean"},     {56, "scripted_pat_down"},     {66, "scripted_pat_up"},
    {150, "scripted_return_glow"}, {162, "scripted_return_sparkles"}, {172, "scripted_return_fading_back"},
    {316, "scripted_return_held_long"}, {430, "scripted_refused"}, {560, "scripted_refused_again"},
};
constexpr int kFrames = 580;

uint16_t keysAt(int frame) {
    uint16_t keys = 0;
    for (const harness::KeyStep& s : kScript)
        if (s.frame <= frame) keys = s.keys;
    return keys;
}

TEST(ScriptedStoryboard, PatPatAndHoldingTheSwitchKeyOnTheProvingGrounds) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    for (int f = 0; f < kFrames; ++f) {
        session.run(1, {{0, keysAt(f)}});
        compared += storyboard::takeShots(session.picture(), f, kShots, "SCRIPTED_STORYBOARD_DUMP", "f");
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
