// The item and new-app popups: one design that announces something the
// player received. The panel drops from the top of the screen over the
// paused game with the thing's picture and name, waits for confirm or
// cancel and slides back up, then runs its completion; or, on the pause key,
// opens the handheld menu on the app that shows the new item or the new app,
// and the completion runs when the menu is left.
//
// Shown only through systems::overlay::showItemPopup and showNewAppPopup,
// which pause the systems and give unpauseAndDoCallback as the completion.
#pragma once

#include <cstdint>

#include "systems/overlay.h"

namespace systems::overlay::itempopup {

enum Which : uint8_t { wItem = 0, wNewApp = 1 };

enum PopupState : uint8_t {
    psIdle = 0,
    psClearing = 1,      // build steps, one a frame
    psPanel = 2,
    psPictureTiles = 3,
    psPicture = 4,
    psTexts = 5,
    psShowing = 6,
    psSlidingIn = 7,
    psWaiting = 8,       // reads confirm, cancel and pause
    psSlidingOut = 9,
    psDone = 10,         // the completion has run
};

inline constexpr int64_t kHiddenY = -132;
inline constexpr int64_t kShownY = 12;

struct Popup {
    uint8_t state = psIdle;
    int64_t popupY = kHiddenY;  // the panel's top edge on screen
    int nextTile = 304;
    int pictureTile = 304;      // the picture's first tile
    Proc completion = nullptr;  // run once (cleared first)
    uint8_t value = 0;          // pickup kind or app kind
    uint16_t panel = 114;       // background of the panel
    uint16_t picture = 0;       // background of the picture
    bool operator==(const Popup&) const = default;
};

struct State {
    Popup popups[2] = {};
    bool operator==(const State&) const = default;
};
extern State state;

// The show procedures' parameters; each sets the state to 1 unless it is 1.
void setItem(uint8_t pickupKind, uint16_t panel, uint16_t picture);
void setApp(uint8_t appKind);
void show(Which which, Proc completion);

// The overlay system's calls of the two kinds.
void open(Which which);
// Ends at once whatever the state: the banks back into the fades, background
// 0 and window 1 off, the advance button hidden, a pending completion run.
void close(Which which);
void update(Which which);
void draw(Which which);

void moduleInit();

}  // namespace systems::overlay::itempopup
