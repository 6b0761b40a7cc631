// Wytchberg's far end and Xenolith through the headless harness, as a
// player sees them: Wilbo stopping the hero at his post with his first
// warning; the signpost handed back, his card, the Power Gem and the
// village again with the signpost at the old post; Wilbo off duty; the
// davo's first pass (the save, the cutscene) and the fight's intro (the
// drips, the hero aiming up); the warp's arrival on Xenolith; the lamp lit
// by Petrias, his card and the tour of the food; Petrias fed and the warp
// home (the sparkles, the flashes, the upper city). Golden pictures at
// chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "FAREND_STORYBOARD_DUMP"); }

TEST(FarEndStoryboard, WilboStopsTheHeroAtHisPost) {
    play({"wilbo", 500, {{0, 0}, {20, hw::keyLeft}, {80, 0}},
          {
              {110, "wilbo_stop"},     // "Woah, hold up there, dog!" by his post
              {460, "wilbo_warning"},  // the end of his first warning, the hero beside him
          },
          pressesEvery(90, 480, 30)});
}

TEST(FarEndStoryboard, WilboTakesTheSignpostBackAndGoesOffDuty) {
    play({"wilbosign", 900, {{0, 0}},
          {
              {110, "wilbosign_card"},      // his friendship card
              {150, "wilbosign_handover"},  // the signpost hopping over to him
              {360, "wilbosign_gem"},       // the Power Gem's popup
              {880, "wilbosign_oldpost"},   // the village again: the signpost at the post, Wilbo off duty across the wrap
          },
          pressesEvery(60, 700, 30)});
    play({"offduty", 200, {{0, 0}},
          {
              {180, "offduty_line"},  // Wilbo off duty on his box
          },
          pressesEvery(150, 190, 30)});
}

TEST(FarEndStoryboard, TheDavoSwallowsTheCreatureThenTheFightBegins) {
    play({"davo", 400, {{0, 0}, {20, hw::keyRight}, {110, 0}},
          {
              {110, "davo_saving"},    // the first pass saved on the giant ensis's spot
              {399, "davo_cutscene"},  // the davo swallowing the creature
          },
          {}});
    play({"davofight", 700, {{0, 0}, {20, hw::keyRight}, {110, 0}},
          {
              {200, "davofight_drips"},  // acid dripping from the ceiling
              {345, "davofight_aim"},    // the hero turned back, aiming up, the view raised
              {380, "davofight_drop"},   // the giant ensis dropping into the gullet
              {460, "davofight_on"},     // the fight on, the creature facing the hero
          },
          {}});
}

TEST(FarEndStoryboard, TheWarpsArrivalOnXenolith) {
    play({"xenolith", 420, {{0, 0}},
          {
              {40, "xenolith_white"},   // the white of the warp
              {80, "xenolith_dust"},    // the flash's dust burst as the hero comes out
              {110, "xenolith_saved"},  // tumbled onto the ledge, saving
              {419, "xenolith_film"},   // the film of the dark planet
          },
          {}});
}

TEST(FarEndStoryboard, ThePetriasLampAndTheFoodTour) {
    play({"lamp", 1100, {{0, 0}, {20, hw::keyLeft}, {22, 0}, {30, hw::keyB}, {34, 0}},
          {
              {60, "lamp_lit"},         // the lamps by him lit
              {385, "lamp_friendly"},   // "Hmm... Yes. You are friendly."
              {440, "lamp_card"},       // his friendship card
              {800, "lamp_food_tour"},  // the view on the rock food, "Mmm... Delicious."
          },
          pressesEvery(100, 1080, 30)});
}

TEST(FarEndStoryboard, PetriasWarpsTheHeroHome) {
    play({"petrias", 1000, {{0, 0}},
          {
              {250, "petrias_goodbye"},   // "Goodbye, traveller."
              {420, "petrias_sparkles"},  // the hero turning white among the sparkles
              {706, "petrias_home"},      // the upper city of Echelon, saving (after the silhouette's 6-frame freeze)
          },
          pressesEvery(60, 320, 30)});
}

}  // namespace
