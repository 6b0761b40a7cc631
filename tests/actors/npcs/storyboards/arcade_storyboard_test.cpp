// A scripted visit to the twins' party in the arcade while the hide-and-seek
// runs, through the headless harness: the player walks up to Banban, the
// talk arrow appears over him, holding Up starts his talk, and on along the
// floor the party hats stand on their shelves. Golden pictures at chosen
// frames.
#include <gtest/gtest.h>

#include <vector>

#include "npc_storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kUp = hw::keyUp;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kRight},   // down to the party floor, up to Banban
    {178, 0},
    {190, kUp},     // hold Up under the arrow
    {215, 0},
    {225, kRight},  // on under the party hats
    {275, 0},
};

const storyboard::Shot kShots[] = {
    {180, "arcade_banban_arrow"},  // by Banban: his arrow
    {280, "arcade_party_hats"},    // the hats on their shelves while the hide-and-seek runs
};
constexpr int kFrames = 290;

TEST(ArcadeStoryboard, TheArrowShowsAndTalkingStartsTheScript) {
    npcstory::run(kFrames, kScript, kShots, "arcade", {"TalkToBanban"});
}

}  // namespace
