// A walk of twenty seconds through each planet's populated level, as a
// player sees it: the keys held as scripted, golden pictures where its
// creatures are on screen. LEVEL_HUBS_DUMP=<folder> writes every frame.
#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;

constexpr int kTwentySeconds = 1200;

void play(const Board& b) { regionboard::play(b, "LEVEL_HUBS_DUMP"); }

TEST(HubsStoryboard, WytchbergsTunnelAndCaveGarden) {
    play({"wytchberg", kTwentySeconds, kStill,
          {{60, "hubs_wytchberg_tunnel"},         // the tunnel's ensis leaps, a bat hangs over the snapper
           {160, "hubs_wytchberg_shaft"},         // down the shaft to the nest
           {250, "hubs_wytchberg_nest"}},         // the nest's worm reaches for the player, the chamber's ensis beside
          {}, {{10, 1100, SDLK_LEFT}}});
}

TEST(HubsStoryboard, SurbansGardenAndTheClimbBack) {
    play({"temple", kTwentySeconds, kStill,
          {{200, "hubs_temple_garden"},           // the snapper and the flowers in Surban's beds
           {700, "hubs_temple_flower_bites"}},    // a flower bursts up under the player
          {}, {{10, 1100, SDLK_RIGHT}}});
}

TEST(HubsStoryboard, TheZootelsOldCorridor) {
    play({"zootel", kTwentySeconds, kStill,
          {{100, "hubs_zootel_stray_ensis"},      // a stray ensis leaps in the old corridor
           {200, "hubs_zootel_stray_chiggy"}},    // the stray chiggy rolls at the player
          {}, {{10, 1100, SDLK_RIGHT}}});
}

// Right all the way, with a long jump every second (up the basin's steps,
// over the road's gap).
TEST(HubsStoryboard, ResonarionsPlain) {
    play({"resonarion", kTwentySeconds, kStill,
          {{500, "hubs_resonarion_road"},         // past the tower's speakers, a toot on the road ahead
           {800, "hubs_resonarion_groves"}},      // the groves' toots asleep (the bawas keep to the sky)
          {}, regionboard::withJumps({{10, 1100, SDLK_RIGHT}}, 40, 1100, 60)});
}

TEST(HubsStoryboard, ThePrisonsRoofDuct) {
    // The cassette in the duct's stash is picked up on the way: its card is confirmed.
    play({"lunarpen", kTwentySeconds, kStill,
          {{100, "hubs_lunarpen_duct_gun"},       // the duct's hanging gun over the loose shards
           {300, "hubs_lunarpen_duct_patrol"}},   // the duct's patrol turns on the player
          regionboard::pressesEvery(240, 1100, 30), {{10, 1100, SDLK_RIGHT}}});
}

// Off the cage's east end and on east (the mine wraps), down the drops
// gallery by gallery, a jump every second.
TEST(HubsStoryboard, TheFirstMinesGalleries) {
    play({"mine", kTwentySeconds, kStill,
          {{894, "hubs_mine_warder"},             // over a warder on his round (calm through the shift)
           {1158, "hubs_mine_shelf_ore"}},        // down by a shelf with its ore boulder
          {}, regionboard::withJumps({{10, 1100, SDLK_RIGHT}}, 40, 1100, 60)});
}

}  // namespace
