// The single current overlay, the popups and the dialogue box, as the
// cutscene system uses them.
//
// Stand-in until the overlays subsystem lands: nothing is drawn. It keeps the
// current kind, the dialogue box's state and the open popup's completion,
// and the calls below the line let tests (or a probe) play the part of the
// box and of the player closing a popup.
#pragma once

#include <cstdint>

namespace systems::overlay {

enum OverlayKind : uint8_t {
    okNone = 0,
    okDialogue = 1,
    okItemPopup = 2,
    okFriendPopup = 3,
    okPausePopup = 4,
    okNavigation = 5,
    okScorecard = 6,
    okPalettePicker = 7,
    okNewAppPopup = 8,
    okControlsPopup = 9,
    okMissionsPopup = 10,
    okHelpPopup = 11,
    okMultiplayerPause = 12,  // two-player pause popup
};

using Proc = void (*)();

extern uint8_t dialogueState;  // 0 closed, 1 opening ...; 7, 8, 9 up and hideable

void setOverlayImpl(uint8_t kind);
// Each pauses the systems; its close unpauses them and calls onClose once.
void showItemPopup(uint8_t kind, Proc onClose);
void showNewAppPopup(uint8_t app, Proc onClose);
void showFriendPopup(uint8_t friendId, uint8_t mode, Proc onClose);
void showScorecardPopup(int8_t minigame, Proc onClose, bool customScoreMode, int32_t customScore, bool isHighScore);
// Calls onClose when it closes; does not pause.
void showPalettePickerPopup(Proc onClose);

namespace dialogue {
extern bool isRevealing;
void show();
void setAvatar(uint8_t avatar);
void clear();  // acts once the box is up (state 5 or more)
void hide(Proc onHidden);
void skip();
}  // namespace dialogue

// ---- the stand-in's own state and controls ----
namespace standin {
struct Record {
    uint8_t kind;          // current overlay kind
    uint8_t avatar;
    int shows, clears, skips;
    uint8_t popup;         // kind of the open popup, okNone when none
    int32_t popupValue;    // its item, app, friend or minigame
    uint8_t friendMode;
    bool customScoreMode, isHighScore;
    int32_t customScore;
    Proc onClose;          // completion of the open popup
    Proc onHidden;         // completion of a running hide
};
extern Record record;
void reset();
// The pause key during play, as the overlay will handle it: with the
// missions' pause popup up, the popup resumes the game; otherwise, unless the
// game is paused already, a two-player level shows the two-player pause
// kind, the second character's missions (save mode bit 0) the pause popup
// with the fruit counter, and story play does nothing here (the handheld
// menu takes it).
void pauseRequested();
// The box finishes opening (state 7) or finishes sliding out (state 0, onHidden runs).
void finishOpening();
void finishHiding();
// The player closes the open popup.
void closePopup();
}  // namespace standin

}  // namespace systems::overlay
