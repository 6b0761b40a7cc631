// What the cutscene system needs of the player input, the two-player mode
// (whose record keeps the interacting player), the game keys and the pickups.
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
