// The missions popup: the title's list of the eight two-player missions. It
// rises from the bottom with a springy motion and shows five missions at a
// time, each with its name, its pawstars found out of its total once cleared
// ("???" before), a badge whose colour tells cleared, every pawstar found or
// not yet cleared, a pawstar for a cleared mission and a small badge when
// its other path was found. A side panel with the two player figures slides
// out on the left, where each player steps their figure's colours, and a
// panel with "PLAY" and the confirm button rises at the bottom right.
// Player one starts the highlighted mission or backs out; the popup then
// sinks and runs the completion of a start or of a cancel once.
//
// Overlay kind okMissionsPopup; the title sets onCompleteStart and calls
// systems::overlay::showMissionsPopup, then reads the mission and level
// chosen.
#pragma once

#include <cstdint>

#include "drune/labels.h"
#include "korri/kit/oam.h"

namespace systems::overlay::missionspopup {

using Proc = void (*)();

enum PopupState : uint8_t {
    psClosed = 0,
    psStarting = 1,
    psSetUp = 2,
    psRising = 3,
    psActive = 4,
    psSinking = 5,
    psFinished = 6,
};

inline constexpr int kVisibleRows = 5;
inline constexpr int kMaxScroll = 3;

// Sprite templates: attribute words, the graphic id in the fourth word.
struct Templates {
    OBJ_ATTR scrollerObj = {};
    OBJ_ATTR altBadgeObj = {};
    OBJ_ATTR pawstarObj = {};
    OBJ_ATTR confirmPanelObj = {};
    OBJ_ATTR sidepanelObj = {};       // three pieces: frames 0, 1, 2
    OBJ_ATTR panelHighlightObj = {};  // badges 0..2, cursor 3, cursor bar 4, cursor end 5
    bool operator==(const Templates&) const = default;
};

struct State {
    uint8_t popupState = psClosed;
    int32_t popupY = 0;        // 24.8: the list window's top edge
    int32_t popupYSpeed = 0;   // 24.8 a frame
    int32_t sidepanelX = 0;    // 24.8: the side panel's offset
    int32_t confirmPanelY = 0; // 24.8
    int64_t cursorIndex = 0;   // row on screen, 0..4
    int64_t scrollOffset = 0;  // first mission shown, 0..3
    bool dirty = false;
    bool willStartGame = false;
    int64_t selectedMultiplayerMission = 0;
    uint32_t selectedMultiplayerLevel = 0;
    Proc onCompleteStart = nullptr;  // run once at the start input; set by the caller
    Proc onCancelStart = nullptr;    // run once at the cancel input; set by the caller
    Proc onComplete = nullptr;       // run once the popup has sunk, after a start
    Proc onCancel = nullptr;         // run once the popup has sunk, after a cancel
    drune::labels::Label confirmLabel = {};
    Templates templates = {};
    bool held = false;      // tiles, palettes and the label are taken
    bool excluded = false;  // background banks 13 and 14 kept out of fades
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& onCompleteStart = state.onCompleteStart;
inline constexpr auto& onCancelStart = state.onCancelStart;
inline constexpr auto& selectedMultiplayerMission = state.selectedMultiplayerMission;
inline constexpr auto& selectedMultiplayerLevel = state.selectedMultiplayerLevel;

// Puts the current mission under the cursor, takes the sprites, clears the
// choice and resets the two-player save's menu word.
void open();
void show(Proc complete, Proc cancel);
void update();
void draw();
// Gives everything back; no completion runs (closed under the title it is
// neither a start nor a cancel).
void close();

// The badge frame of a mission: 1 every pawstar found, 0 cleared, 2 not yet.
int badgeFrame(int64_t mission);

void moduleInit();

}  // namespace systems::overlay::missionspopup
