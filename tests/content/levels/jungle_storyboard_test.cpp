// The Rumbly jungle as a player walks it once its creatures are in: twenty
// seconds from the hub's clearing down into the lower jungle, and twenty in
// the core's hall, with the keys held as scripted; golden pictures where the
// creatures are on screen. JUNGLE_STORYBOARD_DUMP=<folder> writes every frame.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::Hold;
using regionboard::kStill;

constexpr int kTwentySeconds = 1200;

void play(const Board& b) { regionboard::play(b, "JUNGLE_STORYBOARD_DUMP"); }

// From the ship east through the clearing and down the hole beside Squirm,
// through the root run into the lower jungle; east past the yaomo,
// over the exit hall's shaft onto the east floor, where the flower and the
// ensis wait; back west and down into the shaft before the chiggy comes.
TEST(JungleStoryboard, FromTheClearingDownIntoTheLowerJungle) {
    play({"clearing", kTwentySeconds, kStill,
          {{90, "jungle_clearing_squirm"},        // by the hole, Squirm beyond it, the tame ensis by the big tree
           {250, "jungle_lower_yaomo"},           // the yaomo on the lower jungle's floor
           {530, "jungle_lower_flower_bites"},    // the flower bursts up, the ensis leaps
           {620, "jungle_lower_back_to_shaft"}},  // the ensis follows, the yaomo turns
          {}, {{10, 505, SDLK_RIGHT}, {376, 398, SDLK_z}, {505, 640, SDLK_LEFT}}});
}

// Up from the hall's west end onto Precise's dais, then east over the hall's
// planks with a jump every second to Wolfin's window.
TEST(JungleStoryboard, TheCoresHall) {
    const std::vector<Hold> holds = regionboard::withJumps({{10, 30, SDLK_z}, {60, 1100, SDLK_RIGHT}}, 64, 1100, 60);
    play({"corehall", kTwentySeconds, kStill,
          {{160, "jungle_core_dais"},             // Precise on his dais
           {420, "jungle_core_hall_floor"},       // the yaomo and an ensis on the floor below
           {560, "jungle_core_chiggy_rolls"},     // the chiggy rolls at the ensis between the pillars
           {640, "jungle_core_wolfin"}},          // Wolfin at his window
          {}, holds});
}

}  // namespace
