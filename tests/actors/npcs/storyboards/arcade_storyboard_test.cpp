// A scripted visit to the twins' party in the arcade while the hide-and-seek
// runs, through the headless harness: a party hat stands on its shelf, the
// player walks up to Banban, the talk arrow appears over him and holding Up
// starts his talk (his own script: no stand-in runs). Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <vector>

#include "npc_storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kLeft = hw::keyLeft, kUp = hw::keyUp;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kLeft},  // along the party floor up to Banban
    {120, 0},
    {135, kUp},   // hold Up under the arrow
    {160, 0},
};

const storyboard::Shot kShots[] = {
    {58, "arcade_party_hats"},     // arrived in the party corner: a hat on the floor under the planks while the hide-and-seek runs
    {128, "arcade_banban_arrow"},  // by Banban: his arrow
};
constexpr int kFrames = 180;

TEST(ArcadeStoryboard, TheArrowShowsAndTalkingStartsTheScript) {
    npcstory::run(kFrames, kScript, kShots, "arcade", {});
}

}  // namespace
