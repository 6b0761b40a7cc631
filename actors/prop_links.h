// What the props need of other parts of the game: the two players' own door
// and interaction operations, and the end of a mission.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::prop::links {

// ---- two-player play: each player's own forms of the player's operations
bool mpCanInteract(int player);
void mpRunRight(int player);
void mpRunLeft(int player);
void mpStopRunning(int player);
void mpBeginEnteringDoor(int player);
void mpPlayEnterDoor(int player, int64_t extraHeight);
// Both players get their full ability set back when an altar item is taken.
void giveMpItemsBackIfOneTaken();
// Ends the mission: the two-player results transition.
void openResultsTransitionSys();

}  // namespace actors::prop::links
