// The junkyard's side stories through the headless harness, as a player
// sees them: Mordecai's parcel with the gloves and his card; Bones charged
// by the Solar Battery, punching the rock away, losing a leg, the sweeper
// game and his card; Juicy taking the Crocomelon; the four ghost babies
// found in the spooky cave and brought home to their mother; the ghost
// hunter seeing one of them. Golden pictures at chosen frames.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;
using regionboard::pressesEvery;

void play(const Board& b) { regionboard::play(b, "CROXCO_STORYBOARD_DUMP"); }

TEST(CroxcoStoryboard, MordecaisParcel) {
    play({"mordecai", 470, kStill,
          {
              {80, "croxco_mordecai_waiting"},  // 1075
              {240, "croxco_mordecai_gloves"},
              {440, "croxco_mordecai_card"},
          },
          pressesEvery(60, 460, 30)});
}

TEST(CroxcoStoryboard, BonesChargedToTheApp) {
    play({"bones", 1580, kStill,
          {
              {200, "croxco_bones_meeting"},  // 1137
              {780, "croxco_bones_power"},    // 1150, charged
              {1020, "croxco_bones_punch"},   // the rock crumbling
              {1220, "croxco_bones_leg"},     // 1152
              {1420, "croxco_bones_sweeper"}, // 1155
              {1460, "croxco_bones_app"},
              {1560, "croxco_bones_card"},
          },
          pressesEvery(60, 1570, 30)});
}

TEST(CroxcoStoryboard, JuicysMelon) {
    play({"juicy", 430, kStill,
          {
              {80, "croxco_juicy_hungry"},  // 1181
              {160, "croxco_juicy_melon"},  // handed over
              {240, "croxco_juicy_card"},
              {400, "croxco_juicy_rind"},   // 1194
          },
          pressesEvery(60, 420, 30)});
}

TEST(CroxcoStoryboard, TheFourBabiesBroughtHome) {
    play({"ghosts", 260, kStill,
          {
              {72, "croxco_ghosts_found"},      // 1174
              {144, "croxco_ghosts_following"},
              {180, "croxco_ghosts_all_home"},  // 1179
              {204, "croxco_ghosts_card"},
          },
          pressesEvery(60, 250, 30)});
}

TEST(CroxcoStoryboard, TheGhostHunterSeesOne) {
    play({"girl", 460, kStill,
          {
              {168, "croxco_girl_puppy"},        // 1198
              {384, "croxco_girl_behind_you"},   // 1201
              {432, "croxco_girl_saw_one"},      // 1202
          },
          pressesEvery(60, 450, 30)});
}

}  // namespace
