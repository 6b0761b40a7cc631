// The handheld menu, the subscene `Pda` that the pause key opens over a
// suspended level: a desktop picture with a rolling distortion band, the
// logo in the top right corner, the app picker along the bottom, the stat
// box above it and, in the middle, the window of the selected app (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "drune/scenes.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/widget_apppicker.h"
#include "scenes/pda/widget_statbox.h"

namespace scenes::pda {

inline constexpr uint8_t kAppSettings = pakSettings;

// The scene's record, allocated by show and freed by hide.
struct PdaVars {
    widget_apppicker::AppPicker picker;
    widget_statbox::Statbox statbox;
    uint8_t slideDirection;  // 0, 2 or 4: style of the app that comes in
    uint8_t switching;       // the old app is sliding out
    uint8_t ready;           // the opening fade has ended
};

struct State {
    std::unique_ptr<PdaVars> vars;      // none while the menu is not shown
    uint8_t appKind = 1;          // the app shown now (8 for an app not installed yet)
    bool pdaIsExiting = false;    // from the exit key until the level has faded back in
    void (*onExit)() = nullptr;   // runs once after the menu has closed
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& vars = state.vars;
inline constexpr auto& appKind = state.appKind;
inline constexpr auto& pdaIsExiting = state.pdaIsExiting;
inline constexpr auto& onExit = state.onExit;

extern const drune::scenes::SceneObj Pda;

// The procedure runs once, after the menu has closed and the level has faded
// back in; it is cleared before it runs.
void setExitCallback(void (*proc)());
// The next opening selects this app.
void pda_setTrueAppKind(uint8_t kind);
// The pause sound, and the music lowered unless the media player plays a
// track: what precedes an opening of the menu.
void doPauseSoundAndFadeMusic();
// Renders the picker's label again in the current language.
void pdaLanguageChanged();
bool isExiting();

void moduleInit();

}  // namespace scenes::pda
