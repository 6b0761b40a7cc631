// The two-player pause popup: over the darkened level, the handheld's
// settings app for the player who paused, with a stat box at the bottom
// right. That player's pause, abort or cancel key closes it (not while the
// handheld input is locked); play resumes once the app has slid out. It
// stays the current overlay, hidden, for the next pause.
#pragma once

#include <cstdint>

#include "scenes/pda/widget_statbox.h"

namespace systems::overlay::mppausepopup {

struct MpPausePopupState {
    bool pausePopupShown = false;
    bool isClosingApp = false;
    uint8_t transitionStyle = 0;  // the app's slide style, always 0
    scenes::pda::widget_statbox::Statbox statbox = {};
    bool operator==(const MpPausePopupState&) const = default;
};
extern MpPausePopupState state;
inline constexpr auto& pausePopupShown = state.pausePopupShown;
inline constexpr auto& isClosingApp = state.isClosingApp;

void moduleInit();

// The overlay's procedures.
void open();
// Shows it for a player (0 or 1) when hidden.
void show(int64_t player);
void update();
void draw();
// Ends it at once (nothing while hidden).
void close();

}  // namespace systems::overlay::mppausepopup
