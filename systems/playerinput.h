// The gameplay view of the game keys: advanced once per frame, held still
// during a camera freeze (keys pressed meanwhile arrive when it ends), and
// silenced by input locks while scripts, dialogue or cutscenes run.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "wendle/gameinput.h"

// Opens the system (level scenes when shown; some scripts again).
void openPlayerInputSys();

namespace systems::playerinput {

struct PlayerInputState {
    // The open system's record; null while closed.
    drune::systems::System* playerInputSys = nullptr;
    // Every player's input is locked while this is above 0.
    int64_t inputLock = 0;
    // Player p's input is locked while entry p is above 0.
    int64_t mpInputLocks[gameinput::kPlayers] = {};
    bool operator==(const PlayerInputState&) const = default;
};
extern PlayerInputState state;

inline constexpr auto& playerInputSys = state.playerInputSys;
inline constexpr auto& inputLock = state.inputLock;
inline constexpr auto& mpInputLocks = state.mpInputLocks;

void open();
bool mpInputLocked(int player);
// Held in this gameplay frame; false while locked.
bool kIsDown(gameinput::GameKey g, int player);
// Newly pressed in this gameplay frame; false while locked.
bool kHit(gameinput::GameKey g, int player);
// Released in this gameplay frame; false while locked.
bool kReleased(gameinput::GameKey g, int player);

void moduleInit();

}  // namespace systems::playerinput
