// Heaven's gate through the headless harness, as a player sees it: the first
// visit from the street to the white-out and the scene change into
// Xenolith, and the revisit with 48 friends, Rudodir's drop-in, the count,
// the cherubs' cards and Mamacuda's bombing to the blast. Golden pictures at
// chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "HEAVENSGATE_STORYBOARD_DUMP"); }

TEST(HeavensGateStoryboard, TheFirstVisitEndsInXenolith) {
    play({"firstvisit", 2510, regionboard::kStill, {
              {700, "gate_first_spotlights"},  // the holograms come down into the light
              {1400, "gate_first_planck"},  // the bears and Planck teleported in
              {1950, "gate_first_gone"},  // the hero gone in the white-out
              {2500, "gate_first_xenolith"},  // a thousand light years away
          }, pressesEvery(300, 2500, 30), {{20, 200, SDLK_RIGHT}}});
}

TEST(HeavensGateStoryboard, TheRevisitWithFortyEightFriendsEndsInTheBlast) {
    play({"revisit", 2490, regionboard::kStill, {
              {1250, "gate_revisit_count"},  // only the truly likeable
              {1450, "gate_revisit_card"},  // the Cherub Guy's own card
              {2480, "gate_revisit_open"},  // the gate blown open
          }, pressesEvery(300, 2480, 30), {{20, 200, SDLK_RIGHT}}});
}

}  // namespace
