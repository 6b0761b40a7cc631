// What the cutscene system needs of the player input, the two-player mode,
// the game keys and the pickups.
//
// The input lock and the keys come from the player input system and the game
// keys once they are in the tree; until then, and for the interacting player
// and the pickups still, stand-ins below keep the state so that tests can
// drive it.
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

inline constexpr int kConfirmBit = 12;  // gkConfirm
inline constexpr int kCancelBit = 13;   // gkCancel

namespace standin {
// Game-key sets of both players while the game keys are not in the tree.
extern uint32_t keysNow[2];
extern uint32_t keysBefore[2];
// Pickups collected so far, and the last kind.
extern int collected;
extern int lastCollected;
void reset();
}  // namespace standin

}  // namespace systems::cutscene::links
