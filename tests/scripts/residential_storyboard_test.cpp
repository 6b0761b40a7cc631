// The residential district through the headless harness, as a player sees
// it: a terminal's greeting, the remix switch and Plug's card, the twins'
// party from Banban's wish to Tootie found, Fennor's challenge with a trip
// into the shooter and back for his card, NuYu's blast that frees Perchi and
// its new colours, Perchi's thanks; Kitpan's wish, Bug Hero's first talk, the
// mall cleared with the recall and his pose and pay, the Landlord's deal and
// the opening, a game in the kitchen to the scorecard and his verdict, and
// Pellow's review. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "RESIDENTIAL_STORYBOARD_DUMP"); }

TEST(ResidentialStoryboard, ATerminalIntroducesItselfAndItsFloor) {
    play({"terminal", 200, {{0, 0}}, {
              {110, "res_terminal_intro"},  // the walk-up, its greeting
              {180, "res_terminal_floor"},  // the middle street's way about
          }, pressesEvery(90, 190, 30)});
}

TEST(ResidentialStoryboard, TheRemixSwitchAndPlugsCard) {
    play({"remix", 60, {{0, 0}}, {
              {50, "res_remix_switch"},  // the switch down, the floor lit, the remix on
          }, {}, {{20, 44, SDLK_LEFT}}});
    play({"plug", 330, {{0, 0}}, {
              {215, "res_plug_remix"},  // Plug with his remix playing
              {255, "res_plug_card"},  // his card
          }, pressesEvery(80, 320, 30)});
}

TEST(ResidentialStoryboard, ThePartyFromBanbansWishToTootieFound) {
    play({"party", 1360, {{0, 0}}, {
              {140, "res_party_birthday"},  // Banban's birthday
              {630, "res_party_decoy"},  // a decoy hat flying off
              {1140, "res_party_tootie"},  // Tootie under the last hat
              {1340, "res_party_card"},  // the twins' card
          }, pressesEvery(60, 1350, 30)});
}

TEST(ResidentialStoryboard, FennorsChallengeATripIntoTheShooterAndHisCard) {
    std::vector<int> confirms = pressesEvery(60, 180, 30);  // his challenge
    for (const int f : pressesEvery(500, 680, 30)) confirms.push_back(f);  // back at the cabinet
    play({"fennor", 690, {{0, 0}}, {
              {130, "res_fennor_challenge"},  // rank S for his card
              {160, "res_fennor_circle"},  // the circle closing on the cabinet
              {300, "res_fennor_title"},  // the shooter's attract screen
              {680, "res_fennor_card"},  // back at the cabinet: his card
          }, confirms, {{415, 419, SDLK_RETURN}}});  // out of the shooter with the pause key
}

TEST(ResidentialStoryboard, NuyusBlastFreesTheShoeShop) {
    play({"nuyu", 1150, {{0, 0}}, {
              {190, "res_nuyu_dim"},  // NuYu on low power
              {440, "res_nuyu_overheat"},  // the gem's overheat
              {650, "res_nuyu_blast"},  // the blast, the rocks flying
              {1140, "res_nuyu_picker"},  // the new colours
          }, pressesEvery(60, 1140, 30)});
}

TEST(ResidentialStoryboard, PerchiFreed) {
    play({"perchi", 190, {{0, 0}}, {
              {88, "res_perchi_thanks"},  // free at last
              {175, "res_perchi_card"},  // his card
          }, pressesEvery(60, 180, 30)});
}

TEST(ResidentialStoryboard, KitpansWish) {
    play({"kitpan", 200, {{0, 0}}, {
              {80, "res_kitpan_bakery"},  // her bakery in the old mall
              {185, "res_kitpan_wish"},  // if only a hero would clear it
          }, pressesEvery(60, 190, 30)});
}

TEST(ResidentialStoryboard, BugHerosFirstTalk) {
    play({"bughero", 330, {{0, 0}}, {
              {80, "res_bughero_citizen"},  // Bug Hero on his break
              {200, "res_bughero_heroic"},  // the job handed over
              {260, "res_bughero_count"},  // five beasties left
          }, pressesEvery(60, 320, 30)});
}

TEST(ResidentialStoryboard, TheMallClearedBringsTheHeroBackForThePoseAndPay) {
    play({"mallclear", 1100, {{0, 0}}, {
              {120, "res_mallclear_saved"},  // back beside him, the save
              {280, "res_mallclear_spotlight"},  // the spotlight on him
              {320, "res_mallclear_explosion"},  // the pose's explosion
              {440, "res_mallclear_card"},  // his friendship card
              {640, "res_mallclear_cut"},  // his cut: 1000 shards
              {760, "res_mallclear_paid"},  // the shards arriving, the counter
          }, pressesEvery(60, 1090, 30)});
}

TEST(ResidentialStoryboard, TheLandlordsDealOpensTheBurgerdog) {
    play({"landlord", 1460, {{0, 0}}, {
              {140, "res_landlord_corner"},  // the empty building
              {490, "res_landlord_half"},  // the hero's doubt
              {690, "res_landlord_pay"},  // half the shards flying to him
              {940, "res_landlord_sparks"},  // the doing-up in the dark
              {1190, "res_landlord_confetti"},  // the opening, the confetti
              {1410, "res_landlord_showus"},  // show us your cooking
          }, pressesEvery(60, 1450, 30)});
}

TEST(ResidentialStoryboard, AGameInTheKitchenEndsWithTheScorecardAndTheVerdict) {
    play({"kitchen", 1000, {{0, 0}}, {
              {145, "res_kitchen_controls"},  // the plates' keys
              {320, "res_kitchen_game"},  // the burger game
              {480, "res_kitchen_scorecard"},  // the scorecard
              {640, "res_kitchen_dealisdeal"},  // the pay back
              {920, "res_kitchen_card"},  // his friendship card
          }, pressesEvery(60, 990, 30)});
}

TEST(ResidentialStoryboard, PellowsReview) {
    play({"pellow", 620, {{0, 0}}, {
              {80, "res_pellow_open"},  // a new restaurant at last
              {260, "res_pellow_rating"},  // the rating: S
              {320, "res_pellow_perfection"},  // perfection
              {480, "res_pellow_card"},  // his friendship card
              {600, "res_pellow_hint"},  // the special mode's hint
          }, pressesEvery(60, 610, 30)});
}

}  // namespace
