// Plestro's warehouse and Mamacuda's raid through the headless harness, as
// a player sees them: Plestro's first talk outside his shed; the lock-in
// with the doorway walled, the door slamming and the hero thrown back; the
// last beastie falling and the view going over to the door as it opens;
// the walk back out to Plestro, his lines and his card; the raid with the
// goons bouncing through, carrying the loot off, the skylight shattering,
// her first line and the towers as the fight starts; a retry's crash and
// taunt; her end scene, the goons tumbling back in, the flight off and
// the pooki left behind. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "ZANDUNIA_STORYBOARD_DUMP"); }

TEST(ZanduniaStoryboard, PlestrosFirstTalk) {
    play({"plestro", 400, kStill,
          {
              {170, "plestro_first"},  // 1412 by his shed
          },
          pressesEvery(150, 390, 30)});
}

TEST(ZanduniaStoryboard, TheLockIn) {
    play({"lockin", 700, kStill,
          {
              {190, "lockin_infestation"},  // 1433, the doorway walled behind
              {372, "lockin_slam"},         // the door slammed, the view shaking, the hero thrown back
              {490, "lockin_annoying"},     // 1436
          },
          pressesEvery(160, 500, 30)});
}

TEST(ZanduniaStoryboard, TheLastBeastieFalls) {
    play({"lastkill", 500, kStill,
          {
              {165, "lastkill_minced"},  // 1437
              {300, "lastkill_door"},    // the view on the start door as it opens
          },
          pressesEvery(150, 250, 30)});
}

TEST(ZanduniaStoryboard, TheWalkBackToPlestroAndHisCard) {
    play({"turnin", 700, kStill,
          {
              {145, "turnin_smushed"},  // 1420
              {430, "turnin_card"},     // his friendship card
          },
          pressesEvery(160, 460, 30)});
}

TEST(ZanduniaStoryboard, TheRaid) {
    play({"raid", 1600, kStill,
          {
              {200, "mamacuda_raid_bounced"},      // the goons bouncing the hero on their way through
              {1000, "mamacuda_raid_loot"},        // the goons tumbling back with the loot
              {1160, "mamacuda_raid_crash"},       // the skylight shattering as she lands beside the hero
              {1340, "mamacuda_raid_first_line"},  // 1439
              {1560, "mamacuda_raid_fight_on"},    // the towers and the bar
          },
          pressesEvery(1320, 1480, 30)});
}

TEST(ZanduniaStoryboard, ARetrysTaunt) {
    play({"retry", 400, kStill,
          {
              {345, "mamacuda_retry_taunt"},  // 1450 after 1449
          },
          pressesEvery(300, 390, 30)});
}

TEST(ZanduniaStoryboard, HerEndScene) {
    play({"end", 1560, kStill,
          {
              {930, "mamacuda_end_tougher"},       // 1456 beside the hero
              {1200, "mamacuda_end_regroup"},      // the goons tumbling in from both sides
              {1396, "mamacuda_end_say_hi"},       // 1459
              {1420, "mamacuda_end_flying_off"},
              {1500, "mamacuda_end_prize"},        // the pooki falling in the glass
          },
          pressesEvery(650, 1440, 30)});
}

}  // namespace
