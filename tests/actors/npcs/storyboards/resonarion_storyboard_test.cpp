// Resonarion on Alby's fifth visit, through the headless harness: the
// player walks from the ship past Alby and his ship (Alby's talk arrow),
// on towards Caspen's plateau; set down beside the stack, he shoots the
// cactus on the plateau's edge, which hops onto the stack: the stack grows
// a level with a squash and sways. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <vector>

#include "npc_storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},  // from the ship towards Alby
    {52, 0},
    {100, kRight},  // on towards Caspen's plateau
    {190, 0},
    {215, kB},  // set down on the plateau: shoot the cactus
    {218, 0},
};

const storyboard::Shot kShots[] = {
    {120, "resonarion_alby_arrow"},      // Alby and his ship, his arrow over him
    {205, "resonarion_cactus_beside"},   // set down on the plateau, the cactus by the stack
    {260, "resonarion_stacked"},         // shot onto the stack: one level higher, swaying
};
constexpr int kFrames = 280;

TEST(ResonarionStoryboard, AlbyStandsOnHisVisitsPlanetAndACactusHopsOntoTheStack) {
    // The walk passes the reset stone (its script sends the toots home and
    // logs nothing).
    npcstory::run(kFrames, kScript, kShots, "resonarion", {});
}

}  // namespace
