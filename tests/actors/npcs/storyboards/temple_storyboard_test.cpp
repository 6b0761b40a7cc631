// A scripted visit to the temple's elder, who holds the teleport module,
// through the headless harness: the player walks up to him, the talk arrow
// appears over him, and holding Up starts his talk (a written script: his
// first line in the box, no stand-in logged). Golden pictures at chosen
// frames.
#include <gtest/gtest.h>

#include <vector>

#include "npc_storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kLeft = hw::keyLeft, kUp = hw::keyUp;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kLeft},  // up to her
    {100, 0},
    {120, kUp},   // hold Up under the arrow
    {145, 0},
};

const storyboard::Shot kShots[] = {
    {58, "temple_citizen"},         // the citizen in the temple's hall, the player arrived by her
    {112, "temple_citizen_arrow"},  // close enough: the arrow over her
    {200, "temple_citizen_talks"},  // his first line, the guard's portrait in the box
};
constexpr int kFrames = 205;

TEST(TempleStoryboard, TheArrowShowsAndTalkingStartsTheScript) {
    npcstory::run(kFrames, kScript, kShots, "temple", {});
}

}  // namespace
