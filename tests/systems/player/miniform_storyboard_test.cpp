// One scripted run of the shrink ray on the proving grounds: the player
// shrinks into the mini form (the full-size sprite dwindling in a white
// flash while the small figure sinks onto the floor), runs left and jumps
// small, fires peas, and grows back to full size when its time is up.
// Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game_folder.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint16_t kJump = hw::keyA, kShoot = hw::keyB, kLeft = hw::keyLeft;

// Handheld keys held from each frame on; the shrink ray comes back at 40.
const std::vector<harness::KeyStep> kScript = {
    {0, 0},
    {90, kLeft},          // running small
    {110, kLeft | kJump}, // a small jump
    {125, 0},
    {150, kShoot},        // peas
    {175, 0},
};

using storyboard::Shot;
const Shot kShots[] = {
    {46, "mini_flash"},     {52, "mini_shrinking"}, {60, "mini_appearing"}, {80, "mini_small"},
    {100, "mini_running"},  {116, "mini_jump"},     {165, "mini_peas"},     {468, "mini_growing"},
    {476, "mini_growing_white"}, {492, "mini_grown_back"},
};
constexpr int kFrames = 500;

uint16_t keysAt(int frame) {
    uint16_t keys = 0;
    for (const harness::KeyStep& s : kScript)
        if (s.frame <= frame) keys = s.keys;
    return keys;
}

TEST(MiniFormStoryboard, ShrinksAndGrowsBackOnTheProvingGrounds) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    for (int f = 0; f < kFrames; ++f) {
        session.run(1, {{0, keysAt(f)}});
        compared += storyboard::takeShots(session.picture(), f, kShots, "MINI_FORM_STORYBOARD_DUMP", "f");
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
