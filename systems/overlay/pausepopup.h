// The pause popup of the second character's missions.
//
// Stand-in until the pause popups land: no picture yet; it keeps the shown
// flag, and its resume does what the popup does when player 0 presses pause
// again: one unpause, the fruit counter sent away, the popup ended.
#pragma once

namespace systems::overlay::pausepopup {

struct PausePopupState {
    bool pausePopupShown = false;
    bool operator==(const PausePopupState&) const = default;
};
extern PausePopupState state;
inline constexpr auto& pausePopupShown = state.pausePopupShown;

void moduleInit();

void show();
// Player 0 pressed pause while the popup is shown and the game paused.
void resume();
// Ends the popup at once (its close).
void close();

}  // namespace systems::overlay::pausepopup
