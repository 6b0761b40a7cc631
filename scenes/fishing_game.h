// The fishing game, reached from the world map: the angler on the pier
// casts, a fish nibbles and is struck, the hook is reeled up through the
// water, a tapping tug of war at the surface lands the fish (a box, a card,
// shards, a banner and Yamo's comment for a new kind) or pulls the angler
// into the water. Also the basin's stock: the fish census, the respawn that
// keeps the water stocked (at most 13 fish) and the junk laid out at its
// depths; and Yamo's two scripts.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "minigames/fishinggame/fishing_types.h"

namespace scenes::fishing_game {

using minigames::fishinggame::FishCensus;
using minigames::fishinggame::FishingGameRecord;

extern const drune::scenes::SceneObj FishingGame;

// Stores the state and runs its entry actions (a state past 8 is only
// stored).
void setState(uint8_t state);
// The failure's circle has closed: the angler back on the pier, ready, the
// water restocked.
void cleanUpAfterFailure();
// Back to the world map.
void exitLevel();
// The camera keeps the hook within 30 px of its focus, between 140 and 930 px.
void cameraPosFollowHook();
// The camera's height eases toward `target` (24.8) by speed / 256 of the
// distance, never past it.
void cameraSmoothMove(int32_t target, int32_t speed);

// Yamo's scripts: her introduction when the scene opens, and her comment on
// each new kind caught (with her friendship card at the twelfth).
void FishingIntroduction(drune::lib::lcoro::Coro&);
void NewFishCaught(drune::lib::lcoro::Coro&);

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
