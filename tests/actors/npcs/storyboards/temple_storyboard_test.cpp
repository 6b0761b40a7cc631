// A scripted visit to the temple citizen who hints at the teleport gun,
// through the headless harness: the player walks up to her, the talk arrow
// appears over her, and holding Up starts her hint. Golden pictures at
// chosen frames.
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
};
constexpr int kFrames = 170;

TEST(TempleStoryboard, TheArrowShowsAndTalkingStartsTheScript) {
    npcstory::run(kFrames, kScript, kShots, "temple", {"TalkToTotummyPuzzle3TeleportGun"});
}

}  // namespace
