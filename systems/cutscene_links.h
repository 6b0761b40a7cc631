// What the cutscene system needs of the player input, the two-player mode,
// the game keys, the pickups and the save.
//
// Stand-ins until those land: the lock counter, the interacting player and
// the two players' advance keys live here, and collected pickups and added
// friends are only counted. Replace each body with the real call.
#pragma once

#include <cstdint>

namespace systems::cutscene::links {

// systems.playerinput.inputLock: players' input is ignored while above 0.
extern int64_t inputLock;
// interactorPlayerId: the player whose interaction runs.
extern int interactorPlayerId;
// Game-key sets of both players (this frame and the previous one).
extern uint32_t keysNow[2];
extern uint32_t keysBefore[2];
inline constexpr uint32_t kConfirm = 1u << 12;  // gkConfirm
inline constexpr uint32_t kCancel = 1u << 13;   // gkCancel

// Confirm or cancel newly pressed by the player.
bool advanceHit(int player);
void collectPickup(uint8_t kind);  // pickups.collect
void addFriend(uint8_t id);        // savedata.addFriend

extern int collected;   // stand-in counts
extern int lastCollected;
extern int friendsAdded;
void reset();

}  // namespace systems::cutscene::links
