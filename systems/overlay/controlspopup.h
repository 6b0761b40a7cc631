// The controls popup: a window that slides down from the top edge in which a
// player reviews and changes the key bindings of one of the two players (the
// keyboard key and gamepad button of each game key), that player's rumble
// switch and gamepad icon set, and resets them to the defaults. Outside
// two-player levels a press on another gamepad hands that pad over to the
// player being configured. Leaving it writes the key bindings file and runs
// the completion procedure once.
//
// The overlay system runs it as okControlsPopup (showControlsPopup); the
// settings app opens it for its own player, shows it, and updates and draws
// it while isActive.
#pragma once

#include <cstdint>
#include <string>

#include "drune/labels.h"
#include "gameinput.h"
#include "korri/kit/oam.h"

namespace systems::overlay::controlspopup {

using Proc = void (*)();

// A row entry: the low byte is its kind, the high byte the game key of a key row.
enum RowKind : uint8_t {
    rkPlayer = 0,   // which player's bindings are shown (two-player input only)
    rkIcons = 1,    // the player's gamepad icon set
    rkRumble = 2,   // the player's rumble switch
    rkKey = 3,      // one game key
    rkReset = 4,    // back to the default bindings
};
inline constexpr int kVisibleRows = 6;
inline constexpr int kMaxRows = 20;

inline constexpr uint16_t rowEntry(RowKind kind, gameinput::GameKey key = gameinput::gkUp) {
    return static_cast<uint16_t>(kind | key << 8);
}
inline constexpr RowKind rowKind(uint16_t entry) { return static_cast<RowKind>(entry & 0xFF); }
inline constexpr gameinput::GameKey rowKey(uint16_t entry) { return static_cast<gameinput::GameKey>(entry >> 8); }

enum PopupState : uint8_t {
    psClosed = 0,
    psStarting = 1,
    psSetUp = 2,
    psSlidingIn = 3,
    psActive = 4,
    psWaitingForKey = 5,
    psWaitingForButton = 6,
    psSlidingOut = 7,
    psFinished = 8,
};

// Game keys of one player that may not share a key or a button.
inline constexpr uint32_t GamekeyGroups[3] = {0xFFF, 0x3C500, 0x3000};

// The buttons whose press on another gamepad hands it over (X, Y, back,
// guide, start, both stick clicks, both shoulders, d-pad up and down, and
// the confirm button).
inline constexpr uint32_t kHandOverButtons = 0x8003FF8;

// The sprites the popup draws, each with its tiles and palette bank in the
// third word and its graphic id in the fourth.
struct Templates {
    OBJ_ATTR controllerIconsObj = {};  // the 24 button icons of the current icon set
    OBJ_ATTR keyboardIconsObj = {};    // the 98 key caps
    OBJ_ATTR scrollerObj = {};         // the scroll-bar thumb
    OBJ_ATTR keybindArrowObj = {};     // before a selected key row's icons
    OBJ_ATTR menuArrowObj = {};        // beside an adjustable value
    OBJ_ATTR boxHighlightObj = {};     // around the icons of the row that waits
    bool operator==(const Templates&) const = default;
};

struct State {
    uint8_t popupState = psClosed;
    int64_t currentPlayerId = 0;
    uint8_t currentIconset = 0;
    int64_t cursorIndex = 0;   // row on screen, 0..5
    int64_t scrollOffset = 0;  // first visible row
    int64_t timesToScroll = 0; // row count - 6
    uint16_t controlRows[kMaxRows] = {};
    int64_t rowCount = 0;
    int64_t popupY = -144;
    bool dirty = false;
    Proc onComplete = nullptr;
    bool wasMultiplayerRumble = false;
    drune::labels::Label pressLabel = {};  // "PRESS", while waiting for a key or button
    Templates templates = {};
    bool resourcesHeld = false;
    // A binding changed since the bindings file was last written.
    bool bindingsChanged = false;
    // The bindings file could not be written as the popup closed.
    bool saveFailed = false;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& popupState = state.popupState;
inline constexpr auto& currentPlayerId = state.currentPlayerId;
inline constexpr auto& cursorIndex = state.cursorIndex;
inline constexpr auto& scrollOffset = state.scrollOffset;
inline constexpr auto& timesToScroll = state.timesToScroll;

// Sets the popup up for a player: rows, sprites, icon set; both players feel
// the default rumbles until it closes.
void open(int64_t player);
// Starts it sliding in; the completion runs once when it has slid out (or at close).
void show(Proc callback);
void update();
void draw();
// Gives everything back and runs a completion still pending. Writes the
// bindings file first when the bindings changed and were not written yet.
void close();
bool isActive();
bool isHiding();
// The last time the popup wrote the bindings file (as it was left or
// closed), the file could not be written: the completion tells the player.
bool saveFailed();

// The rows of the current player (player selector only with two-player
// input, burger hand keys only for player one).
void populateControlRows();
// Window background for the current scroll position.
uint16_t getBg();

// Hands the first other gamepad that newly pressed a button of the mask to
// the player being configured; returns those buttons (0: none).
uint32_t swapControllersIfNeeded(uint32_t buttons);
// Binds a key to a game key, swapping within its groups and handing the
// other player this player's old key where the new one was theirs (each
// step logged). A chain that would pass depth 10 logs "Bailed." and stops
// there, leaving the bindings as far as they were changed.
void bindKey(int64_t player, gameinput::GameKey key, korri::input::Keycode keycode, int depth);
// Binds a primary gamepad button, swapping within the key's groups.
void bindButton(int64_t player, gameinput::GameKey key, hw::GamepadButton button);

void moduleInit();

}  // namespace systems::overlay::controlspopup
