// The settings app: the handheld menu's options window, a list of ten rows
// (language, flashing, difficulty, controls, video scale, fullscreen, music
// style, music and sound volume, leaving the game) of which six show at a
// time. Left and right change the highlighted option through the option rows
// (configprocs), which also apply it; the options are saved one second after
// the last change, and at once when the app closes or the game is left. A
// save that fails is told by a line under the rows (by a toast, once the app
// has closed). The controls row swaps the window for the controls popup;
// EXIT GAME fades to black and restarts the game from its beginning.
//
// It follows the apps' contract (apps.h). The two-player pause popup runs it
// over a paused level for the player who paused (settingsAppPlayerId).
#pragma once

#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "korri/kit/oam.h"
#include "scenes/pda/pdacommon.h"

namespace scenes::pda::app_settings {

using Proc = void (*)();

struct SettingsRow {
    Proc activate;  // confirm on the row; may be none
    Proc left;      // may be none
    Proc right;     // may be none
    uint16_t text;
    char line[64];  // the rendered line, UTF-8
};

enum AppState : uint8_t {
    asNotRunning = 0,
    asStarting = 1,
    asBuilding = 2,
    asSlidingIn = 3,
    asActive = 4,
    asControls = 5,
    asSlidingOut = 6,
    asFinished = 7,
};

inline constexpr int kMaxRows = 16;
inline constexpr int kRowCount = 10;
inline constexpr int kVisibleRows = 6;
inline constexpr int64_t kSaveDelay = 60;  // frames after the last change

// The app's record, made by show and dropped by close.
struct SettingsVars {
    uint8_t hiding = 0;
    uint8_t appState = asNotRunning;
    SettingsRow rows[kMaxRows] = {};
    int64_t rowCount = 0;
    uint8_t dirty = 0;
    int64_t saveCountdown = 0;
    OBJ_ATTR arrowObj = {};  // the menus' arrow (8 x 16)
    OBJ_ATTR thumbObj = {};  // the scroll thumb (8 x 16)
    pdacommon::PdaSlide slide = {};
    uint8_t openControls = 0;
    // The line under the rows that says the settings (or the controls) could
    // not be saved, shown until the next key pressed.
    uint8_t notSaved = 0;
    drune::labels::Label notSavedLine = {};
};

// The language rows' steps (every line is rebuilt, and the menu's picker
// label) and the sound volume's (the click is heard at the new volume).
void languagePrevious();
void languageNext();
void soundVolumeDown();
void soundVolumeUp();

struct State {
    std::unique_ptr<SettingsVars> vars;
    int64_t cursorIndex = 0;   // row on screen, 0..5
    int64_t scrollOffset = 0;  // first row shown
    int64_t timesToScroll = 0;
    int64_t settingsAppPlayerId = 0;  // whose keys drive the app
    // The language and sound-volume rows' own steps.
    Proc languageLeft = languagePrevious;
    Proc languageRight = languageNext;
    Proc soundVolumeLeft = soundVolumeDown;
    Proc soundVolumeRight = soundVolumeUp;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& vars = state.vars;
inline constexpr auto& cursorIndex = state.cursorIndex;
inline constexpr auto& scrollOffset = state.scrollOffset;
inline constexpr auto& timesToScroll = state.timesToScroll;
inline constexpr auto& settingsAppPlayerId = state.settingsAppPlayerId;

// The app's procedures.
void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// Builds the ten rows and their lines.
void populateMenu();

void moduleInit();

}  // namespace scenes::pda::app_settings
