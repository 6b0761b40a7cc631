// The single current overlay over a scene: the dialogue box or one of the
// popups. The overlay system switches between them, forwards the system calls
// to the current one, runs the completion of a popup that paused play exactly
// once, and reads the pause key to open the handheld menu or a pause popup.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::overlay {

enum OverlayKind : uint8_t {
    okNone = 0,
    okDialogue = 1,
    okItemPopup = 2,
    okFriendPopup = 3,
    okPausePopup = 4,
    okNavPanel = 5,
    okScorecard = 6,
    okPalettePicker = 7,
    okNewAppPopup = 8,
    okControlsPopup = 9,
    okMissionsPopup = 10,
    okHelpPopup = 11,
    okMpPausePopup = 12,
};
inline constexpr uint8_t kLastOverlayKind = okMpPausePopup;

using Proc = void (*)();

struct State {
    // Survives scene changes: the next scene's overlay system reopens it.
    uint8_t currentOverlay = okNone;
    // The caller's completion of the pausing popup that is up; run at most
    // once, by unpauseAndDoCallback.
    Proc overlayCallback = nullptr;
    // While set the pause key opens nothing; cleared whenever the system opens.
    bool pausingDisabled = false;
    // The open system's record, none while closed.
    drune::systems::System* overlaySys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// Makes the kind current: nothing when it already is; else closes the
// current kind and opens the new one. A kind past okMpPausePopup changes
// nothing and is logged.
void setOverlayImpl(uint8_t kind);

// Unpauses the systems once, then runs and forgets overlayCallback.
void unpauseAndDoCallback();

// Show procedures: each makes its kind current, then sets the popup up. The
// pausing ones pause the systems and run `completion` once when the popup
// has left the screen or is closed.
void showItemPopup(uint8_t pickupKind, Proc completion);
// A friend ordinal past the last friend shows nothing and is logged; the
// completion still runs once and the systems stay unpaused.
void showFriendPopup(uint8_t friendOrdinal, bool newFriend, Proc completion);
void showNavPanel(uint8_t location);
void showScorecardPopup(uint8_t minigame, Proc completion, bool customScoreMode, int64_t customScore,
                        bool isHighScore);
// Not pausing: the picker runs the completion itself when it ends.
void showPalettePickerPopup(Proc completion);
void showNewAppPopup(uint8_t appKind, Proc completion);
// Opens the controls popup for player one; `completion` runs once when it
// has slid out or is closed.
void showControlsPopup(Proc completion);
void showMissionsPopup(Proc confirm, Proc cancel);
void showHelpPopup(int64_t message, int64_t player, Proc completion);

// The system's procedures (table order: draw, update, close, suspend, resume, getName).
extern const drune::systems::SystemProcs overlaySys_Procs;
void overlaySys_Procs_close();

void moduleInit();

}  // namespace systems::overlay

// Opens the overlay system (order 180, neither suspendable nor pausable) and
// the current kind (from the show procedure of every scene that has overlays).
void openOverlaySys();
