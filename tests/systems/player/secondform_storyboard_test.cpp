// One scripted run of the second playable form on the proving grounds: it
// stands, jumps and somersaults into the second jump, opens the parachute at
// the top and glides down, lands (the canopy is thrown away: it drifts up and
// blinks out), then walks left cloaked (faded and slowed) and comes back into
// view. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game_folder.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint16_t kJump = hw::keyA, kShoot = hw::keyB, kCloak = hw::keySelect, kLeft = hw::keyLeft;

// Handheld keys held from each frame on.
const std::vector<harness::KeyStep> kScript = {
    {0, 0},
    {60, kJump},           // the ground jump
    {72, 0},
    {76, kJump},           // the second jump: a somersault
    {90, 0},
    {96, kShoot},          // the parachute opens at the top
    {98, 0},
    {220, kLeft},          // walking
    {240, kLeft | kCloak}, // cloaked: faded, half speed
    {300, kLeft},          // let go: back into view
    {330, 0},
};

using storyboard::Shot;
const Shot kShots[] = {
    {50, "second_stand"},          {66, "second_jump"},        {82, "second_somersault"},
    {104, "second_parachute_pops"}, {112, "second_parachute_opening"}, {124, "second_glide"},
    {140, "second_canopy_thrown"}, {168, "second_canopy_blinking_on"}, {170, "second_canopy_blinking_off"},
    {232, "second_walk"},
    {262, "second_cloaked"},       {318, "second_uncloaked"},
};
constexpr int kFrames = 340;

uint16_t keysAt(int frame) {
    uint16_t keys = 0;
    for (const harness::KeyStep& s : kScript)
        if (s.frame <= frame) keys = s.keys;
    return keys;
}

TEST(SecondFormStoryboard, JumpsTwiceGlidesAndCloaksOnTheProvingGrounds) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    for (int f = 0; f < kFrames; ++f) {
        session.run(1, {{0, keysAt(f)}});
        compared += storyboard::takeShots(session.picture(), f, kShots, "SECOND_FORM_STORYBOARD_DUMP", "f");
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
