// What the overlay system needs of the player, the world, the two-player
// mode and the HUD counters.
//
// The player's mode, the two-player level flag and the counters are
// stand-ins until the player, world and HUD modules land: the values are
// kept here, and the counters only count their calls.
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
// hideCounter, showFrogAppleCounter, hideFrogAppleCounter: the HUD counters.
void hideCounter();
void showFrogAppleCounter();
void hideFrogAppleCounter();

namespace standin {
struct Record {
    uint8_t playerMode = 0;
    bool multiplayer = false;
    int counterHides = 0;
    int frogAppleShows = 0;
    int frogAppleHides = 0;
    bool operator==(const Record&) const = default;
};
extern Record record;
void reset();
}  // namespace standin

}  // namespace systems::overlay::links
