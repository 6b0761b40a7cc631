// The pause popup of the second character's missions: while the systems are
// paused, the picture turns grey and a pause sign shows in the bottom right
// corner; player one's pause key resumes. The overlay system shows it (its
// pause request in mission mode); it ends its own pause and stays the
// current overlay, hidden, for the next request.
#pragma once

#include "korri/kit/oam.h"

namespace systems::overlay::pausepopup {

struct PausePopupState {
    bool pausePopupShown = false;
    // The sign: 32 x 32, 16 colours, at (282, 144), priority 0, with its tiles
    // and palette bank.
    OBJ_ATTR sign = {};
    // The palette copier in force before the grey one was installed.
    void (*previousCopier)() = nullptr;
    bool operator==(const PausePopupState&) const = default;
};
extern PausePopupState state;
inline constexpr auto& pausePopupShown = state.pausePopupShown;

inline constexpr int kSignX = 282, kSignY = 144;

void moduleInit();

// Shows it when hidden: the sign's tiles and the player's palette (palette id
// 0) taken, frame 0 of the sign copied, the grey palette copier installed.
void show();
// While shown and paused, player one's newly pressed pause key resumes:
// one unpause, the music back up, the fruit counter sent away, the popup ended.
void update();
void draw();
// Ends it at once (nothing while hidden).
void close();

}  // namespace systems::overlay::pausepopup
