// What the ship needs of other parts of the game: the shard-money quests of
// the train station's scripts and the astronomer's reaction to the take-off.
#pragma once

#include "systems/actors.h"

namespace actors::ship::links {

// Updates the shard-money quest flags (run when boarding the ship).
void updateMoneyQuests();
// The first live astronomer, or nil.
systems::actors::Actor* findAstronomer();
// The astronomer reacts to the take-off: its mode 2, with its animation 415.
void astronomerWatchesTakeoff(systems::actors::Actor* astronomer);

}  // namespace actors::ship::links
