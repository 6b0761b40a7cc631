// Twenty seconds on the island through the harness, with its creatures on
// screen: into the burrow under the village (its bats, the buried snapper,
// the flower and the ensis) and along the sky isles east of the plateau.
// ZANDUNIA_HUB_DUMP=<folder> writes every frame.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;

constexpr int kTwentySeconds = 1200;

void play(const Board& b) { regionboard::play(b, "ZANDUNIA_HUB_DUMP"); }

// West into the burrow from its mouth, a full jump every second.
TEST(IslandWalks, IntoTheBurrow) {
    play({"burrow", kTwentySeconds, kStill,
          {{100, "island_burrow_mouth"},   // the flower and the ensis on the burrow's floor
           {400, "island_burrow_bats"}},   // its bats come down from the roof
          {}, regionboard::withJumps({{10, 1100, SDLK_LEFT}}, 40, 1100, 60)});
}

// East from isle to isle, the first jump at once over the ensis keeping the
// first isle.
TEST(IslandWalks, AlongTheSkyIsles) {
    play({"isles", kTwentySeconds, kStill,
          {{120, "island_isles_ensis"},    // over the first gap, the ensis behind
           {240, "island_isles_bawa"}},    // a bawa between the higher isles
          {}, regionboard::withJumps({{10, 1100, SDLK_RIGHT}}, 8, 1100, 60)});
}

}  // namespace
