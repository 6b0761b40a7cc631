// The huntdown arena through the headless harness, as a player sees it:
// the first ride up with the gang's arrival and taunts, the pause when Mow
// Man falls with the other two's banter, and the surrender with the card
// and the lift racing out of the shaft. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "HUNTDOWN_STORYBOARD_DUMP"); }

TEST(HuntdownStoryboard, TheFirstRideBringsTheGangWithTheirTaunts) {
    play({"start", 900, regionboard::kStill, {
              {400, "hunt_start_arrival"},  // the gang teleporting in on the risen lift
              {560, "hunt_start_mowman"},  // Mow Man: no dibs
              {740, "hunt_start_trouble"},  // Mow Man: today, trouble has a tail
          }, pressesEvery(420, 890, 30), {{20, 200, SDLK_RIGHT}}});  // along the landing onto the lift
}

TEST(HuntdownStoryboard, MowMansFallPausesTheFightForTheOthersBanter) {
    play({"middle", 1400, regionboard::kStill, {
              {1130, "hunt_middle_banter"},  // the two left lined up: for Mow Man, and the snacks
          }, pressesEvery(300, 1390, 30)});
}

TEST(HuntdownStoryboard, TheGangSurrendersAndTheLiftLeavesTheShaft) {
    play({"end", 2200, regionboard::kStill, {
              {1310, "hunt_end_surrender"},  // the gang in a row: the most fun in years
              {1350, "hunt_end_card"},  // the bounty hunters' friendship card
              {1640, "hunt_end_ride"},  // the lift racing up out of the shaft
          }, pressesEvery(300, 2190, 30)});
}

}  // namespace
