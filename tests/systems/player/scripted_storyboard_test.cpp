// One scripted run on the proving grounds of what scripts and characters do
// to the player: a creature asks for a pat (the lean, the hand out, the
// pats); the switch key held until the player glows white and teleport
// sparkles rise, then let go (the glow fades back); the key held on until
// the ship's script takes the player to the ship's point in the outpost's
// garden; there, the ship not repaired yet, the key held for two refusals a
// minute apart. Golden pictures at chosen frames.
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
    {200, kSwitch},  // held past 119 frames: the ship's script takes the player to the outpost
    {330, 0},
    {560, kSwitch},  // the ship not repaired yet: a refusal every 60 frames held
    {690, 0},
};

using storyboard::Shot;
const Shot kShots[] = {
    {44, "scripted_pat_lean"},     {56, "scripted_pat_down"},     {66, "scripted_pat_up"},
    {150, "scripted_return_glow"}, {162, "scripted_return_sparkles"}, {172, "scripted_return_fading_back"},
    {316, "scripted_return_held_long"}, {380, "scripted_return_toast"}, {470, "scripted_return_at_outpost"},
    {630, "scripted_refused"},          {690, "scripted_refused_again"},
};
constexpr int kFrames = 700;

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
