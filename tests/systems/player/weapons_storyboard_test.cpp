// One scripted run of the player's weapons on the proving grounds, as a
// player would shoot: standing in every aim (a shot up into the reflecting
// panel comes back down), emptying the gun and its reload with the smoke and
// the shine, running with the flat diagonals, in the air in every aim, and
// then, the gun taken away, the two slashes of the blade. Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <vector>

#include "game_folder.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kUp = hw::keyUp, kDown = hw::keyDown, kJump = hw::keyA,
                   kShoot = hw::keyB, kLook = hw::keyR, kSelect = hw::keySelect;

// Handheld keys held from each frame on (A is Jump, B Shoot, R Look; Select
// takes the gun away and hands over the blade).
const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kShoot}, {31, 0},                              // standing: forward
    {60, kUp | kShoot}, {61, kUp}, {90, 0},             // up into the panel
    {100, kDown | kShoot}, {101, kDown}, {110, 0},      // down at the ground
    {130, kLook | kRight | kUp | kShoot}, {131, kLook | kRight | kUp}, {140, 0},      // diagonally up
    {160, kLook | kRight | kDown | kShoot}, {161, kLook | kRight | kDown}, {170, 0},  // diagonally down
    {190, kShoot}, {191, 0}, {192, kShoot}, {193, 0}, {194, kShoot}, {195, 0},        // 2 shots, then empty
    {270, kRight},                                                                    // running
    {285, kRight | kShoot}, {286, kRight},
    {310, kRight | kUp | kShoot}, {311, kRight | kUp}, {320, kRight},
    {335, kRight | kDown | kShoot}, {336, kRight | kDown}, {345, 0},
    {370, kJump}, {382, kJump | kShoot}, {383, kJump}, {400, 0},                      // in the air
    {430, kJump}, {442, kJump | kUp | kShoot}, {443, kJump | kUp}, {460, 0},
    {490, kJump}, {502, kJump | kDown | kShoot}, {503, kJump | kDown}, {520, 0},
    {550, kJump}, {562, kJump | kRight | kUp | kShoot}, {563, kJump | kRight | kUp}, {580, 0},
    {610, kJump}, {622, kJump | kRight | kDown | kShoot}, {623, kJump | kRight | kDown}, {640, 0},
    {680, kSelect}, {681, 0},                                                         // the gun taken away
    {720, kShoot}, {721, 0},                                                          // the slash
    {738, kShoot}, {739, 0},                                                          // and the second
};

using storyboard::Shot;
const Shot kShots[] = {
    {31, "weapons_stand_forward"},   {74, "weapons_ricochet_turned"},  {82, "weapons_ricochet_back"},
    {101, "weapons_stand_down"},     {132, "weapons_stand_diag_up"},   {161, "weapons_stand_diag_down"},
    {196, "weapons_emptied"},        {214, "weapons_reload_smoke"},    {240, "weapons_reload_shine"},
    {286, "weapons_run_forward"},    {311, "weapons_run_diag_up"},     {336, "weapons_run_diag_down"},
    {383, "weapons_air_forward"},    {443, "weapons_air_up"},          {504, "weapons_air_down"},
    {563, "weapons_air_diag_up"},    {623, "weapons_air_diag_down"},   {733, "weapons_slash_first"},
    {746, "weapons_slash_second"},
};
constexpr int kFrames = 790;

TEST(WeaponsStoryboard, ScriptedShotsAndSlashesOnTheProvingGrounds) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "WEAPONS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
