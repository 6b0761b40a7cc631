// One scripted run of the player through the proving grounds, as a player
// would play it: standing, a jump, running right, off a ledge with a jet
// jump in mid-air, the landing, teetering at an edge, turning round, looking
// up, and across the seam where the level wraps. Golden pictures at chosen
// frames; across the seam the picture only moves by the camera's step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kUp = hw::keyUp, kJump = hw::keyA, kLook = hw::keyR;

// Handheld keys held from each frame on (A is Jump, R is Look).
const std::vector<KeyStep> kScript = {
    {0, 0},
    {30, kJump},            // a jet jump from the ground, held
    {46, 0},
    {80, kRight},           // run right: a dip, a slope, a ledge of 1 pixel, a step of 2
    {190, kRight | kJump},  // off the platform's edge: a jet jump in mid-air
    {205, kRight},          // over the ice, down onto the ground
    {246, kRight | kJump},  // up onto the block behind the 3-pixel wall
    {262, kRight},
    {295, 0},               // stop at the block's far edge: teetering
    {330, kLook | kLeft},   // turn round on the spot
    {331, kLook},
    {345, 0},               // the edge behind now
    {350, kLook | kUp},     // look up
    {380, 0},
    {390, kRight},          // on: conveyors, the hill, a jump onto the last block
    {541, kRight | kJump},
    {560, kRight},          // and across the seam where the level wraps
};

using storyboard::Shot;
const Shot kShots[] = {
    {29, "stand"},       {40, "jump"},          {88, "run"},       {196, "jet_in_mid_air"},
    {238, "land"},       {310, "teeter_front"}, {332, "turn"},     {342, "teeter_behind"},
    {372, "look_up"},    {684, "seam_before"},  {689, "seam_after"},
};
constexpr int kFrames = 700;
constexpr int kSeamFrom = 676, kSeamTo = 696;

// The boxes of the frame's sprites (the player), grown by a pixel.
struct Box {
    int x0, y0, x1, y1;
};
std::vector<Box> spriteBoxes(hw::SharedHardwareBlock& block) {
    std::vector<Box> out;
    for (int i = 0; i < 256; ++i) {
        uint32_t a0, a1;
        std::memcpy(&a0, block.oam + i * 16, 4);
        std::memcpy(&a1, block.oam + i * 16 + 4, 4);
        if ((a0 & 0x300) == 0x200) continue;  // hidden
        const int x = static_cast<int16_t>(a1 >> 16), y = static_cast<int16_t>(a0 >> 16);
        out.push_back({x - 1, y - 1, x + 65, y + 65});
    }
    return out;
}

TEST(PlayerStoryboard, ScriptedRunThroughTheProvingGrounds) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    harness::Picture previous;
    std::vector<Box> previousBoxes;
    int previousScroll = 0, seamChecks = 0;
    session.run(kFrames, kScript, [&](int frame) {
        const harness::Picture now = session.picture();
        storyboard::takeShots(now, frame, kShots, "PLAYER_STORYBOARD_DUMP", "f");
        // Around the seam each picture is the one before moved by the
        // camera's step, except where the player is.
        const int scroll = session.block().reg16(hw::reg::BG2HOFS) & 511;
        const std::vector<Box> boxes = spriteBoxes(session.block());
        if (frame > kSeamFrom && frame <= kSeamTo) {
            const int step = (scroll - previousScroll + 512) % 512;
            EXPECT_LE(step, 8) << "frame " << frame;
            int differing = 0;
            auto inBox = [](const std::vector<Box>& bs, int x, int y) {
                for (const Box& b : bs)
                    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
                return false;
            };
            for (int y = 0; y < now.height; ++y)
                for (int x = 0; x + step < now.width; ++x) {
                    if (inBox(boxes, x, y) || inBox(previousBoxes, x + step, y)) continue;
                    if (now.at(x, y) != previous.at(x + step, y)) ++differing;
                }
            EXPECT_EQ(differing, 0) << "frame " << frame << ", camera step " << step;
            ++seamChecks;
        }
        previous = now;
        previousBoxes = boxes;
        previousScroll = scroll;
    });
    EXPECT_EQ(seamChecks, kSeamTo - kSeamFrom);
}

}  // namespace
