// The industrial district and the upper city through the headless harness,
// as a player sees them: four keycards handed in at the reader and the
// gates opening in turn, Rudodir's farewell in the factory, the fall out of
// the sky into the upper city, and a freed friend's chat. Golden pictures at
// chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "INDUSTRIAL_STORYBOARD_DUMP"); }

TEST(IndustrialStoryboard, FourCardsAtTheReader) {
    play({"cards", 700, {{0, 0}}, {
              {100, "ind_cards_flying"},  // a card on its way into the reader
              {230, "ind_cards_allfour"},  // all four are in
              {290, "ind_cards_remark"},  // Rudodir hears the gates from afar
              {476, "ind_cards_yellow"},  // the yellow gate opening, the green one open
              {690, "ind_cards_back"},  // back at the reader
          }, pressesEvery(60, 630, 30)});
}

TEST(IndustrialStoryboard, RudodirsFarewell) {
    play({"rudodir", 1100, {{0, 0}}, {
              {86, "ind_rudodir_psst"},  // Rudodir on the gantry: the lifts run again
              {265, "ind_rudodir_snoop"},  // his snoop on the council
              {417, "ind_rudodir_fragment"},  // the Core Fragment
              {700, "ind_rudodir_drift"},  // drifted to the gantry's end, the hero turned to him
              {890, "ind_rudodir_teleporter"},  // on his mark: time to try the teleporter
              {935, "ind_rudodir_fading"},  // fading out
              {1090, "ind_rudodir_gone"},  // gone, the camera back on the hero
          }, pressesEvery(60, 930, 30)});
}

TEST(IndustrialStoryboard, TheFallIntoTheUpperCity) {
    play({"heaven", 480, {{0, 0}}, {
              {100, "ind_heaven_gate"},  // the camera turned to the gate
              {150, "ind_heaven_dark"},  // the dark, Rudodir's spotlight opening
              {300, "ind_heaven_tumble"},  // the hero tumbling out of the sky
              {430, "ind_heaven_back"},  // daylight, the hero before the gate
          }, {}});
}

TEST(IndustrialStoryboard, AFriendsChat) {
    play({"friend", 150, {{0, 0}}, {
              {42, "ind_friend_walkup"},  // the hero steps round to Vorore's side
              {85, "ind_friend_chat"},  // one of the friends' lines
          }, pressesEvery(60, 90, 30)});
}

}  // namespace
