// What the overlay system needs of the player, the world, the two-player
// mode and the HUD counters.
#pragma once

#include <cstdint>

namespace systems::overlay::links {

inline constexpr uint8_t kPlayerDead = 2;

// systems.player.mode.
uint8_t playerMode();
// systems.world.isMultiplayerMode: the current level runs in two-player mode.
bool isMultiplayerMode();
// interactorPlayerId: the player whose interaction runs.
int interactorPlayerId();
// hideCounter: the shard counter leaves the screen.
void hideCounter();
// The fruit counter of the second character's missions.
void showFrogAppleCounter();
void hideFrogAppleCounter();
// Top-left corner (pixels) of the current stat box; false when none is current.
bool currentStatboxPosition(int32_t& x, int32_t& y);

}  // namespace systems::overlay::links
