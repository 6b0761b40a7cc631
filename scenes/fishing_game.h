// The fishing basin's stock: the fish census, the respawn that keeps the
// water stocked (at most 13 fish) and the junk laid out at its depths.
#pragma once

#include <cstdint>

#include "minigames/fishinggame/fishing_types.h"

namespace scenes::fishing_game {

using minigames::fishinggame::FishCensus;
using minigames::fishinggame::FishingGameRecord;

// Counts the live fish of `game` (fishing_constants.h).
FishCensus getFishCensus();
// Takes one random fish away, then fills the classes back up.
void respawnFish();
// Every fish destroyed, then a respawn from empty water.
void resetFish();
// Every piece of junk destroyed, then seven laid out in their depth bands.
void resetObstacles();
// Destroys fish i and moves the last fish into its place.
void removeFish(FishingGameRecord* g, int64_t i);
// Destroys junk i and moves the last piece into its place.
void removeObstacle(FishingGameRecord* g, int64_t i);

}  // namespace scenes::fishing_game
