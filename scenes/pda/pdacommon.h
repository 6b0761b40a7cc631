// What every app of the handheld menu shares: the window slide, the input
// lock, the menu sounds, the places of the logo and the app picker, and the
// selection the menu keeps between openings.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "korri/kit/oam.h"

namespace scenes::pda::pdacommon {

// A window's slide. Entering styles end at the given position, leaving ones
// start there. state 6: done.
struct PdaSlide {
    int32_t x, y;              // 24.8
    int32_t targetX, targetY;  // 24.8
    int32_t speed;             // 24.8 per frame
    int32_t acceleration;      // 24.8 per frame, per frame
    uint8_t state;
    bool operator==(const PdaSlide&) const = default;
};

enum SlideStyle : uint8_t {
    ssDropIn = 0,       // from 132 px above
    ssLeaveUp = 1,      // to 160 px above
    ssEnterLeft = 2,    // from 240 px to the left
    ssLeaveRight = 3,   // to 240 px to the right
    ssEnterRight = 4,   // from 240 px to the right
    ssLeaveLeft = 5,    // to 240 px to the left
};
inline constexpr uint8_t kSlideDone = 6;

inline constexpr drune::types::Vec2i kLogoShown{276 * 256, 1 * 256}, kLogoHidden{276 * 256, -16 * 256};
inline constexpr drune::types::Vec2i kPickerShown{1 * 256, 156 * 256}, kPickerHidden{1 * 256, 196 * 256};

struct State {
    uint8_t trueAppKind = 1;                 // raw kind of the selected icon; the next opening selects it
    uint64_t newApp_trueKindIconFrame = 0;   // icon of trueAppKind
    bool appIsBusy = false;                  // the app is on screen or still sliding out
    bool pdaInputLock = false;               // switching and leaving are blocked
    bool newApp_forceSwap = false;           // the installer asks for the installed app to come in
    bool disablePDABackgroundSwitching = false;
    bool altSfx = false;                     // which app-changed sound plays next
    OBJ_ATTR daviVuLogo = {};                // the first of the logo's three 16 x 16 sprites
    drune::types::Vec2i daviVuLogoPos = {};
    drune::types::Vec2i daviVuLogoPosTarget = {};
    drune::types::Vec2i appPickerTargetPos = {};
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& trueAppKind = state.trueAppKind;
inline constexpr auto& newApp_trueKindIconFrame = state.newApp_trueKindIconFrame;
inline constexpr auto& appIsBusy = state.appIsBusy;
inline constexpr auto& pdaInputLock = state.pdaInputLock;
inline constexpr auto& newApp_forceSwap = state.newApp_forceSwap;
inline constexpr auto& disablePDABackgroundSwitching = state.disablePDABackgroundSwitching;
inline constexpr auto& altSfx = state.altSfx;
inline constexpr auto& daviVuLogo = state.daviVuLogo;
inline constexpr auto& daviVuLogoPos = state.daviVuLogoPos;
inline constexpr auto& daviVuLogoPosTarget = state.daviVuLogoPosTarget;
inline constexpr auto& appPickerTargetPos = state.appPickerTargetPos;

// Starts a slide of the style at the position (24.8): the target of an
// entering style, the start of a leaving one.
void init(PdaSlide* slide, uint8_t style, int32_t x, int32_t y);
// One frame of the slide.
void update(PdaSlide* slide);
bool done(const PdaSlide* slide);

// Sound 47 at the rate.
void playCursorSound(int32_t rate);
// Sounds 167 and 169 in turn.
void playAppChangedSound();

void setInputLocked();
void clearInputLocked();

// The logo slides to its shown or hidden place. An app whose window
// reaches into the logo's corner hides it while the window stands there
// (from show until its hide or close), so that the window does not cover
// it; the menu opens with it shown unless its first app hides it.
void showDaviVULogo();
void hideDaviVULogo();
void showAppPicker();
void hideAppPicker();

void moduleInit();

}  // namespace scenes::pda::pdacommon
