// A scripted visit to the junkyard's lobby, through the headless harness:
// the player arrives by Mordecai, who shows the talk arrow; a few steps
// towards Juicy and the arrow passes to him, the nearer; holding Up starts
// Juicy's talk. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <vector>

#include "npc_storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kLeft = hw::keyLeft, kUp = hw::keyUp;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kLeft},  // towards Juicy
    {76, 0},
    {110, kUp},   // hold Up under the arrow
    {135, 0},
};

const storyboard::Shot kShots[] = {
    {58, "roster_mordecai_arrow"},  // arrived beside Mordecai: his arrow
    {100, "roster_juicy_arrow"},    // nearer Juicy now: the arrow is his
    {165, "roster_juicy_talks"},    // his talk: his first line
};
constexpr int kFrames = 170;

TEST(RosterStoryboard, TheArrowShowsAndTalkingStartsTheScript) {
    npcstory::run(kFrames, kScript, kShots, "roster", {});
}

}  // namespace
