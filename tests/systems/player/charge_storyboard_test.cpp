// One scripted run of the charged modes on the proving grounds, every mode
// owned: a charge building up and the ready sparkle; a power shot off the
// mirror, up to the panel and back along the ground; the ring opened with
// the second stick of a pad to pick the warp bolt, and a warp bolt into the
// warp target over the block; the ring pointed at each of its slots, ending
// on the hyper beam; a hyper beam fired diagonally, winding up, firing and
// fading. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game_folder.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kUp = hw::keyUp, kShoot = hw::keyB,
                   kLook = hw::keyR, kCharge = hw::keyL;

// Handheld keys held from each frame on (B Shoot, R Look, L Charge).
const std::vector<harness::KeyStep> kScript = {
    {0, 0},
    {20, kCharge},                                      // charging
    {80, kCharge | kShoot}, {81, kCharge}, {82, 0},     // a power shot at the mirror
    {200, kCharge},                                     // the warp bolt (picked at 160)
    {250, kCharge | kLook | kLeft}, {252, kCharge | kLook | kLeft | kUp},
    {256, kCharge | kLook | kLeft | kUp | kShoot}, {257, kLook | kLeft | kUp}, {262, 0},
    {420, kLook | kRight}, {424, kCharge | kLook | kRight},     // the hyper beam (picked at 400)
    {470, kCharge | kLook | kRight | kUp}, {472, kCharge | kLook | kRight | kUp | kShoot},
    {473, kLook | kRight | kUp},
};

// The second stick, from each frame on (x, y in -1..1; y points down).
struct StickStep {
    int frame;
    float x, y;
};
const std::vector<StickStep> kStick = {
    {0, 0, 0},
    {160, 1, 0}, {172, 0, 0},                     // right: the warp bolt
    {320, 0, -1}, {334, 1, 0}, {348, 0, 1}, {362, -1, 0},  // each slot in turn
    {376, 1, 0}, {390, 0, 0},                     // right again: the hyper beam
};

using storyboard::Shot;
const Shot kShots[] = {
    {40, "charge_charging"},         {75, "charge_ready"},           {92, "charge_power_shot_mirror"},
    {104, "charge_power_shot_panel"}, {130, "charge_power_shot_back"}, {165, "charge_ring_warp"},
    {245, "charge_warp_charged"},    {266, "charge_warp_bolt"},       {276, "charge_warped"},
    {328, "charge_ring_up"},         {342, "charge_ring_right"},      {356, "charge_ring_down"},
    {370, "charge_ring_left"},       {476, "charge_beam_winding_up"}, {488, "charge_beam_firing"},
    {499, "charge_beam_fading"},
};
constexpr int kFrames = 520;

uint16_t keysAt(int frame) {
    uint16_t keys = 0;
    for (const harness::KeyStep& s : kScript)
        if (s.frame <= frame) keys = s.keys;
    return keys;
}

int16_t axis(float v) { return static_cast<int16_t>(v < 0 ? v * 32768.0f : v * 32767.0f); }

TEST(ChargeStoryboard, ChargedModesAndTheRingOnTheProvingGrounds) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    session.useRunnerInput();
    harness::VirtualPad& pad = session.attachPad("Stick pad");
    int compared = 0;
    size_t stick = 0;
    for (int f = 0; f < kFrames; ++f) {
        while (stick + 1 < kStick.size() && kStick[stick + 1].frame <= f) {
            ++stick;
            harness::setVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, axis(kStick[stick].x));
            harness::setVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, axis(kStick[stick].y));
        }
        session.run(1, {{0, keysAt(f)}});
        compared += storyboard::takeShots(session.picture(), f, kShots, "CHARGE_STORYBOARD_DUMP", "f");
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
