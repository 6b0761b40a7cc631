// The artificial core through the headless harness, as a player sees it:
// the fall into the core, the face meeting, a scream, the jetpack's theft
// and its recovery at the altar exit, the third recovery through the drill
// scene and the drill's film back into the arena for the plan, and the
// final blow on to the cliff. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "CORE_STORYBOARD_DUMP"); }

TEST(CoreStoryboard, TheFallIntoTheCore) {
    play({"fall", 40, {{0, 0}}, {
              {14, "core_fall_tumble"},  // dropping onto the shelf, the shield gone
              {30, "core_fall_landed"},  // the bounce and the dust
          }, {}});
}

TEST(CoreStoryboard, TheFaceMeeting) {
    play({"face", 270, {{0, 0}}, {
              {204, "core_face_line"},  // the wall has a face
              {256, "core_face_fire"},  // and it fires
          }, pressesEvery(60, 260, 30)});
}

TEST(CoreStoryboard, AScreamBlastsThePlayerUp) {
    play({"scream", 170, {{0, 0}}, {
              {104, "core_scream_blast"},  // thrown up from beside the tail
              {160, "core_scream_high"},  // high over the core
          }, {}});
}

TEST(CoreStoryboard, PlanckTakesTheJetpackAndTheAltarGivesItBack) {
    play({"jetpack", 1010, {{0, 0}}, {
              {160, "core_jetpack_planck"},  // Planck teleported in, his first line
              {520, "core_jetpack_radio"},  // Rudodir on the radio
              {850, "core_jetpack_theft"},  // the jetpack over Planck's head
              {1000, "core_jetpack_back"},  // the altar exit gave it back
          }, pressesEvery(60, 1000, 30)});
}

TEST(CoreStoryboard, TheThirdRecoveryBringsTheDrillAndThePlan) {
    play({"drill", 2400, {{0, 0}}, {
              {240, "core_drill_boast"},  // Planck's laser drill
              {440, "core_drill_council"},  // the council turns on him
              {740, "core_drill_glitch"},  // his teleport fails
              {1520, "core_drill_card"},  // his friendship card
              {1800, "core_drill_film"},  // the drill's film
              {2200, "core_drill_switch"},  // back in the arena: the hatch's switch
              {2392, "core_drill_plan"},  // charge the shot first
          }, pressesEvery(60, 2390, 30)});
}

TEST(CoreStoryboard, TheFinalBlowGoesOnToTheCliff) {
    play({"blow", 860, {{0, 0}}, {
              {112, "core_blow_white"},  // the heated shard, the white
              {184, "core_blow_burst"},  // its 45 pieces
              {520, "core_blow_council"},  // the council's curse
              {568, "core_blow_saving"},  // the save
              {856, "core_blow_cliff"},  // on to the cliff
          }, pressesEvery(60, 850, 30)});
}

}  // namespace
