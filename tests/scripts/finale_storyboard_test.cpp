// The council and the final chapter through the headless harness, as a
// player sees them: the meeting in the chamber to the fall through the
// trapdoor; the true core's collapse with Planck, the fragment's beams and
// the white-out, into the crash at the picnic; and the closing talk in the
// observatory to the carnival; Rudodir's spying on the council, the
// tentacle core's chase and his jump out of the laboratory. Golden pictures
// at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "FINALE_STORYBOARD_DUMP"); }

TEST(FinaleStoryboard, TheCouncilDropsTheHeroThroughTheTrapdoor) {
    play({"chamber", 1100, regionboard::kStill, {
              {400, "fin_chamber_punctual"},  // the council's first line
              {610, "fin_chamber_planck"},  // Planck's report
              {850, "fin_chamber_trapdoor"},  // the floor gone, the hero falling
              {1060, "fin_chamber_core"},  // down in the artificial core
          }, pressesEvery(60, 1000, 30)});
}

TEST(FinaleStoryboard, TheTrueCoreCollapsesIntoTheCrashAtThePicnic) {
    play({"collapse", 3200, regionboard::kStill, {
              {580, "fin_collapse_planck"},  // Planck raised, counting the friends
              {1340, "fin_collapse_beams"},  // the fragment's four beams
              {2340, "fin_collapse_white"},  // the white-out
              {2950, "fin_collapse_crash"},  // the crash at the picnic, a chair flying
              {3180, "fin_collapse_again"},  // the professor: you again
          }, pressesEvery(60, 3100, 30)});
}

TEST(FinaleStoryboard, TheClosingTalkEndsInTheCarnival) {
    play({"closing", 1500, regionboard::kStill, {
              {280, "fin_closing_stars"},  // the professor at the telescope
              {1200, "fin_closing_rudodir"},  // Rudodir runs in
              {1480, "fin_closing_leaving"},  // all off to the carnival
          }, pressesEvery(60, 1400, 30)});
}

TEST(FinaleStoryboard, RudodirSpiesOnTheCouncil) {
    play({"spying", 1400, regionboard::kStill, {
              {540, "fin_spying_meeting"},  // the bears, Planck and the council
              {1040, "fin_spying_planck"},  // Planck's answer
              {1240, "fin_spying_beam"},  // a bear beamed away
              {1340, "fin_spying_not_sealed"},  // Rudodir's resolve
          }, pressesEvery(60, 1380, 30)});
}

TEST(FinaleStoryboard, TheTentacleCoreChasesRudodir) {
    play({"chase", 900, regionboard::kStill, {
              {220, "fin_chase_glass"},  // the window bursts, the goons
              {460, "fin_chase_block"},  // the block on the last goon
              {700, "fin_chase_tentacles"},  // the tentacle core, Rudodir's line
              {880, "fin_chase_run"},  // the chase on
          }, pressesEvery(60, 890, 30)});
}

TEST(FinaleStoryboard, RudodirJumpsOutOfTheLaboratory) {
    play({"jumpout", 900, regionboard::kStill, {
              {280, "fin_jumpout_debris"},  // the laboratory comes apart
              {460, "fin_jumpout_jump"},  // the jump off the edge
              {520, "fin_jumpout_parachute"},  // the parachute open
              {880, "fin_jumpout_results"},  // his results
          }, pressesEvery(60, 890, 30)});
}

}  // namespace
