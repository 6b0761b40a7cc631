// What the cutscene system needs of the player input, the two-player mode,
// the game keys and the pickups.
//
// The interacting player is a stand-in until the two-player module lands:
// the player index is kept here.
#pragma once

#include <cstdint>

namespace systems::cutscene::links {

// systems.playerinput.inputLock: players' input is ignored while above 0.
int64_t& inputLock();
// interactorPlayerId: the player whose interaction runs.
int64_t& interactorPlayerId();
// Confirm or cancel newly pressed by the player (in the keys of this frame
// and not of the one before).
bool advanceHit(int player);
// pickups.collect: the pickup kind's collect procedure.
void collectPickup(uint8_t kind);

// The interacting player back to 0 (tests).
void reset();

}  // namespace systems::cutscene::links
