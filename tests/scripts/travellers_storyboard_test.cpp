// Alby, Bolly Brain and the two-player missions' small scripts through the
// headless harness, as a player sees them: Alby's first visit at the
// outpost through the leaving flash, the eighth with the bananas and his
// card, a talk after the last; Bolly Brain's first talk in the bolly zone;
// in a mission the straggler called up and a leaf race's end with the
// partner revived and the confetti. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "TRAVELLERS_STORYBOARD_DUMP"); }

TEST(TravellersStoryboard, AlbysFirstVisitEndsInAFlash) {
    play({"albyfirst", 720, {{0, 0}},
          {
              {190, "albyfirst_bananas"},   // "Yellow, curvy, very tasty.", the hero in front of him
              {310, "albyfirst_pointing"},  // the hero pointing at the bananas on his ship
              {390, "albyfirst_next_stop"}, // "Next stop, Zandunia!"
              {470, "albyfirst_flash"},     // the white of the flash
              {550, "albyfirst_gone"},      // the colours back: Alby and his ship gone
              {590, "albyfirst_remark"},    // the hero's remark after
          },
          pressesEvery(60, 700, 30)});
}

TEST(TravellersStoryboard, TheEighthVisitFindsTheBananas) {
    play({"albylast", 1000, {{0, 0}},
          {
              {190, "albylast_begging"},  // the hero begging with both paws
              {300, "albylast_turned"},   // Alby turned round to his ship
              {590, "albylast_nobody"},   // "Why didn't anybody say anything?!"
              {740, "albylast_card"},     // his friendship card
              {990, "albylast_puff"},     // gone in the flash: the dust where his ship stood
          },
          pressesEvery(60, 960, 30)});
}

TEST(TravellersStoryboard, AfterTheLastVisitAlbyStaysToTalk) {
    play({"albyfinal", 200, {{0, 0}}, {{150, "albyfinal_talk"}}, pressesEvery(60, 190, 30)});
}

TEST(TravellersStoryboard, BollyBrainsThanks) {
    play({"bolly", 400,
          {{0, 0}},
          {
              {80, "bolly_perceive"},  // floating by the planks, "We perceive you across many branches."
              {290, "bolly_card"},     // his friendship card
              {350, "bolly_gently"},   // "Go gently."
          },
          pressesEvery(60, 390, 30)});
}

TEST(TravellersStoryboard, AStragglerIsCalledUpInAMission) {
    play({"mpcall", 60, {{0, 0}},
          {
              {29, "mpcall_below"},  // the robot left in the shaft below the ledge (its marker)
              {56, "mpcall_up"},     // called up beside the hero
          },
          {}});
}

TEST(TravellersStoryboard, TheLeafRacesEndRevivesThePartner) {
    play({"mprace", 100, {{0, 0}},
          {
              {25, "mprace_apart"},    // the hero at the finish, the robot far back at the start (its marker)
              {94, "mprace_revived"},  // the robot revived at the finish by the end door, the confetti falling
          },
          {}});
}

}  // namespace
