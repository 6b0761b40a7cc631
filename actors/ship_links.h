// What the ship needs of parts of the game that are not built yet: the
// shard-money quests of the story scripts and the astronomer's reaction to
// the take-off. Each stand-in does the least that keeps the ship whole and
// records what it was asked, for tests; the part that lands replaces the
// body here.
#pragma once

#include "systems/actors.h"

namespace actors::ship::links {

// Updates the shard-money quest flags (run when boarding the ship).
void updateMoneyQuests();
// The first live astronomer, or nil.
systems::actors::Actor* findAstronomer();
// The astronomer reacts to the take-off: its mode 2, with its animation 415.
void astronomerWatchesTakeoff(systems::actors::Actor* astronomer);

namespace standin {
struct Calls {
    int moneyQuestUpdates = 0;
    int astronomerReactions = 0;
    bool operator==(const Calls&) const = default;
};
extern Calls calls;
}  // namespace standin

}  // namespace actors::ship::links
