// Totummy's side stories and Mamacuda's fight at the treasure room through
// the headless harness, as a player sees them: Karl's first talk and the
// leaf he points out; the ride down to his review and card; Rachael's
// request, the blocks breaking, Deb's walk over them and her card; Surban's
// herb coming up; the Treasure Key glowing and the lasers going off; the
// door unlocking; the gift shop; the fight's start with the goon towers;
// and, her health run out, the end through the line-up, the dance, the map
// and the video to the temple again. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;
using regionboard::pressesEvery;

constexpr uint16_t kRight = hw::keyRight, kJump = hw::keyA;

void play(const Board& b) { regionboard::play(b, "TOTUMMY_STORYBOARD_DUMP"); }

TEST(TotummyStoryboard, KarlsFirstTalk) {
    play({"karl", 500, kStill,
          {
              {80, "totummy_karl_welcome"},  // 1786
              {375, "totummy_karl_leaf"},    // 1791 with the leaf in view
          },
          pressesEvery(60, 470, 30)});
}

// Boarding the leaf with a jump, down the ziggurat's face to the plaza,
// Karl's review and card.
TEST(TotummyStoryboard, TheLeafRideToKarlsReview) {
    play({"ride", 1000, {{0, 0}, {30, kRight}, {70, kRight | kJump}, {90, 0}},
          {
              {220, "totummy_ride_down_the_face"},
              {580, "totummy_ride_over_the_water"},
              {860, "totummy_ride_review"},  // 1794
              {960, "totummy_ride_card"},
          },
          pressesEvery(880, 990, 30)});
}

TEST(TotummyStoryboard, RachaelsBlocksAndDebsWalk) {
    play({"rachael", 900, kStill,
          {
              {80, "totummy_rachael_request"},      // 1724
              {210, "totummy_rachael_blocks_break"},
              {440, "totummy_rachael_deb_jumps"},
              {740, "totummy_rachael_thanks"},      // 1727
              {780, "totummy_rachael_card"},
          },
          pressesEvery(60, 820, 30)});
}

TEST(TotummyStoryboard, SurbansHerb) {
    play({"surban", 760, kStill,
          {
              {80, "totummy_surban_hello"},       // 1779
              {412, "totummy_surban_herb_up"},
              {560, "totummy_surban_herb_taken"},
              {658, "totummy_surban_card"},
          },
          pressesEvery(60, 700, 30)});
}

TEST(TotummyStoryboard, TheKeyGlowsAndTheLasersGoOff) {
    play({"keyglow", 300, kStill,
          {
              {50, "totummy_keyglow_line"},        // 1667
              {75, "totummy_keyglow_blast"},
              {175, "totummy_keyglow_lasers"},     // the view along the gate
              {225, "totummy_keyglow_lasers_off"},
          },
          pressesEvery(30, 120, 30)});
}

TEST(TotummyStoryboard, TheDoorUnlocks) {
    play({"unlock", 200, kStill,
          {
              {60, "totummy_unlock_locked"},
              {85, "totummy_unlock_padlock_flies"},
              {125, "totummy_unlock_saving"},
          },
          {}});
}

TEST(TotummyStoryboard, JustAGiftShop) {
    play({"shop", 440, {{0, 0}, {20, kRight}, {80, 0}},
          {
              {175, "totummy_shop_looking_round"},
              {400, "totummy_shop_fridge_magnets"},  // 1668
          },
          {}});
}

TEST(TotummyStoryboard, TheFightStarts) {
    play({"fight", 420, kStill,
          {
              {150, "totummy_fight_arrival"},  // the view darkened on the first fight
              {275, "totummy_fight_taunt"},    // 1670
              {400, "totummy_fight_on"},       // the goon towers and the bar
          },
          pressesEvery(100, 370, 30)});
}

TEST(TotummyStoryboard, HerEndThroughTheMapAndTheVideo) {
    play({"end", 3080, kStill,
          {
              {660, "totummy_end_salute"},    // 1678
              {780, "totummy_end_dance"},     // the line-up dancing, emotes over it
              {1680, "totummy_end_map"},      // the city faded in, its way drawn
              {1880, "totummy_end_map_line"},
              {2340, "totummy_end_card"},
              {2400, "totummy_end_farewell"},
              {2620, "totummy_end_video"},
              {3070, "totummy_end_alone"},    // back before the door, saved
          },
          pressesEvery(100, 2600, 30)});
}

}  // namespace
