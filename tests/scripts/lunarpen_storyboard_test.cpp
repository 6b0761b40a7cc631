// The penitentiary through the headless harness, as a player sees it: the
// first day's card (in English and in Arabic) and the morning in cell B;
// the first shift: the drill, the quota and the trapdoor, the quota filled
// in the mine, the lift up, the warden's comment and the shards he takes
// (the view down at him by the lift's foot, and back up);
// the bed and the next day's card; the inmates' first talks (Harpon's on
// the gallery, once the player has walked up to him); Vorore's first
// morning, an evening delivery and the bomb's reveal; the gathering to the
// blast; the vent, the sentry gun and the lockdown; the vent reopened; the
// shard box; Rudodir's cell to the gate; the boarding, its film and the map.
// Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "LUNARPEN_STORYBOARD_DUMP"); }

TEST(LunarPenStoryboard, TheFirstCardAndTheMorning) {
    play({"card", 600, kStill,
          {{50, "lunarpen_card"}, {330, "lunarpen_morning"}},  // the day card; woken in cell B by the warden
          pressesEvery(60, 590, 30)});
}

TEST(LunarPenStoryboard, TheFirstCardInArabic) {
    play({"card_ar", 200, kStill, {{50, "lunarpen_card_arabic"}}, {}});
}

TEST(LunarPenStoryboard, TheFirstShift) {
    std::vector<int> confirms = pressesEvery(60, 420, 30);  // the warden's lines
    for (int f : pressesEvery(540, 1410, 30)) confirms.push_back(f);  // the mine's
    play({"shift", 1420, kStill,
          {{340, "lunarpen_trapdoor"},            // dropped through the trapdoor into the shaft
           {520, "lunarpen_into_the_cage"},       // into the cage at the shaft's foot
           {684, "lunarpen_quota_met"},           // the quota filled in the mine: the warden's call
           {940, "lunarpen_lift_up"},             // the lift bringing the player up
           {1110, "lunarpen_warden_comment"},     // the view down at the warden by the lift's foot: his comment on the day
           {1180, "lunarpen_shards_taken"},       // the shards flying down to him
           {1290, "lunarpen_shards_confiscated"},
           {1400, "lunarpen_back_on_the_lift"}},  // the view back up on the player
          confirms, {{430, 480, SDLK_UP}}});
}

TEST(LunarPenStoryboard, TheBedAndTheNextDay) {
    play({"bed", 600, kStill,
          {{20, "lunarpen_bed"}, {212, "lunarpen_day2_card"}, {404, "lunarpen_day2_morning"}},
          pressesEvery(60, 590, 30)});
}

TEST(LunarPenStoryboard, XexAndKlikInTheirCell) {
    play({"cell", 560, kStill,
          {{200, "lunarpen_xex_card"}, {380, "lunarpen_klik_card"}},  // each gives his card with a line
          pressesEvery(60, 550, 30)});
}

TEST(LunarPenStoryboard, HarponOnTheGallery) {
    play({"gallery", 500, kStill,
          {{195, "lunarpen_harpon_height"},    // Harpon's first words, touchy about his height
           {315, "lunarpen_harpon_looks_down"}},
          pressesEvery(180, 490, 30), {{20, 110, SDLK_RIGHT}}});  // along the gallery to him
}

TEST(LunarPenStoryboard, SpatchiInTheHalls) {
    play({"mess", 400, kStill, {{146, "lunarpen_spatchi_card"}}, pressesEvery(60, 390, 30)});
}

TEST(LunarPenStoryboard, VororeTheFirstMorning) {
    play({"morning", 700, kStill, {{205, "lunarpen_vorore_welcome"}, {645, "lunarpen_intercom_morning"}}, pressesEvery(60, 690, 30), {{10, 60, SDLK_RIGHT}}});
}

TEST(LunarPenStoryboard, AnEveningDelivery) {
    play({"evening", 500, kStill, {{160, "lunarpen_part_flies"}, {280, "lunarpen_keep_digging"}}, pressesEvery(60, 490, 30), {{10, 60, SDLK_RIGHT}}});
}

TEST(LunarPenStoryboard, TheBombRevealed) {
    play({"reveal", 700, kStill, {{315, "lunarpen_bomb_cloth"}, {425, "lunarpen_the_bomb"}}, pressesEvery(60, 690, 30), {{10, 60, SDLK_RIGHT}}});
}

TEST(LunarPenStoryboard, TheGatheringAndTheBlast) {
    play({"gathering", 1900, kStill,
          {{475, "lunarpen_speech"}, {625, "lunarpen_gathering_card"}, {1675, "lunarpen_blast"}, {1825, "lunarpen_hole"}}, pressesEvery(30, 1890, 30)});
}

TEST(LunarPenStoryboard, TheVentTheSentryGunAndTheLockdown) {
    play({"vent", 1620, kStill,
          {{500, "lunarpen_vent_catch_up"},  // the others catch up in the vent
           {625, "lunarpen_gun_fires"},      // the cut to the sentry gun waking below
           {760, "lunarpen_gun_aims"},       // its barrel sweeping the vent
           {1250, "lunarpen_wall_missing"},  // back in the vent: the intercom's calm
           {1320, "lunarpen_lockdown"},      // the breach called, the trapdoors shutting
           {1610, "lunarpen_more_bots"}},    // Xex hurries the hero on
          pressesEvery(60, 1610, 30), {{10, 600, SDLK_RIGHT}, {1060, 1400, SDLK_RIGHT}}});
}

TEST(LunarPenStoryboard, TheVentReopened) {
    play({"reopened", 120, kStill, {{88, "lunarpen_vent_reopened"}}, pressesEvery(60, 110, 30)});
}

TEST(LunarPenStoryboard, TheShardBox) {
    play({"shardbox", 900, kStill, {{80, "lunarpen_things_fly_home"}, {530, "lunarpen_cell_d_hint"}}, pressesEvery(60, 890, 30)});
}

TEST(LunarPenStoryboard, RudodirToTheGate) {
    play({"rudodir", 1600, kStill, {{1025, "lunarpen_gate_opens"}, {1220, "lunarpen_new_cloak"}}, pressesEvery(60, 1590, 30), {{10, 50, SDLK_RIGHT}}});
}

TEST(LunarPenStoryboard, BoardingTheFilmAndTheMap) {
    play({"boarding", 1200, kStill,
          {{160, "lunarpen_boarding"}, {355, "lunarpen_jailbreak_film"}, {680, "lunarpen_escape_map"}}, pressesEvery(60, 1190, 30)});
}

}  // namespace
