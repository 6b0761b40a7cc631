// Which screens of a level the player sees: those with a place the player can
// stand on (the traversal's standing places, with the jetpack where the level
// is built for it and again with it for what is kept for it).
#pragma once

#include "tests/content/screens/screens.h"

namespace screens {

// The test for the level's screens (the traversal runs once, here).
StandsOn standingPlaces(int level);

}  // namespace screens
