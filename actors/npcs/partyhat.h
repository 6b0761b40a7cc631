// The party hats of the arcade's hide-and-seek: nine hats on the floor, each
// searched by talking to it (the hat script decides which one hides the
// missing twin). A hat shows only while the game runs and until it has been
// searched; the arcade's level procedure clears the searched set on entry.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl PartyHatImpl;

struct PartyHatState {
    uint16_t interactedHats = 0;                     // bit i: hat i searched
    systems::actors::ActorRef currentInteractedHat;  // the hat searched last
    bool skipHatReset = false;                       // the next reset keeps the set
    bool operator==(const PartyHatState&) const = default;
};
extern PartyHatState partyHatState;
inline constexpr auto& interactedHats = partyHatState.interactedHats;
inline constexpr auto& skipHatReset = partyHatState.skipHatReset;

// The hat searched last while it lives, else none (never a reused slot).
Actor* currentInteractedHat();
// A hat's index (0..8 in the levels) and the sides the player may stand on.
int64_t hatIndex(Actor* hat);
bool leftSideFree(Actor* hat);
bool rightSideFree(Actor* hat);

// The game runs while quest 88 is active and not done.
bool hideAndSeekIsActive();
// The arcade's show: the searched set is cleared unless skipHatReset is
// set; skipHatReset is cleared in every case.
void arcadeResetHats();

}  // namespace actors::npcs
