// What the cutscene system needs of the player input, the two-player mode,
// the game keys and the pickups.
//
// The interacting player and the pickups' collect procedures are stand-ins
// until the two-player and pickup modules land: the player index is kept
// here, and collected pickups are only counted.
#pragma once

#include <cstdint>

namespace systems::cutscene::links {

// systems.playerinput.inputLock: players' input is ignored while above 0.
int64_t& inputLock();
// interactorPlayerId: the player whose interaction runs.
int& interactorPlayerId();
// Confirm or cancel newly pressed by the player (in the keys of this frame
// and not of the one before).
bool advanceHit(int player);
// pickups.collect: the pickup kind's collect procedure.
void collectPickup(uint8_t kind);

namespace standin {
// Pickups collected so far, and the last kind.
extern int collected;
extern int lastCollected;
void reset();
}  // namespace standin

}  // namespace systems::cutscene::links
