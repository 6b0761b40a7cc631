// On-screen button icons: five 16 x 16 icon sprites with their own tiles and
// one shared palette. Icons queued during a frame's draws are written into
// the sprite table at the system's place in the draw order (251) and then
// forgotten.
#pragma once

#include <cstdint>

#include <vector>

#include "gameinput.h"
#include "korri/input.h"
#include "korri/kit/oam.h"
#include "korri/tte/font.h"

struct UiButtonIcon {
    uint32_t attr0;  // y in the high half
    uint32_t attr1;  // x in the high half
    uint32_t attr2;
    uint32_t flags;  // kIconObjWindow, kIconWritten
};

void openUibuttonsSys();
// Takes the palette and the five entries' tiles anew (at open, and after all
// sprite tiles and palettes were wiped).
void reacquireUiButtonResources();

namespace systems::uibuttons {

inline constexpr int kIconCount = 5;
// Also draw an object-window copy of the icon.
inline constexpr uint32_t kIconObjWindow = 1;
// Write the icon into the sprite table at once, when queued.
inline constexpr uint32_t kIconWritten = 2;
// Draw the icon as tall as a row of text (kIconRowHeight): its outline and
// its symbol whole, rows of its plain face left out; the rows under it
// clear.
inline constexpr uint32_t kIconInRow = 4;
inline constexpr int kIconRowHeight = 11;

// The minigames' key signs, 32 x 32 plates with a key's icon on their lower
// half: the first stands in the screen's lower right corner, clear of its
// edges, a second one a sign's width left of it.
inline constexpr int32_t kKeySignX = 282, kKeySignY = 144, kKeySignWidth = 32;
inline constexpr int32_t kKeySignIconX = 7, kKeySignIconY = 16;  // the icon from its sign's corner
inline constexpr int32_t kExitSignX = kKeySignX - kKeySignWidth;   // the second sign, left of the first

extern UiButtonIcon iconObjs[kIconCount];
extern int iconCount;
extern int uiButtonPal;

bool isOpen();

// Queues an icon showing `frame` (one 16 x 16 frame: 32 words) at (x, y).
// Only five icons fit in a frame: later ones are not shown, and the first
// time that happens it is logged.
void queueIcon(const uint32_t* frame, int32_t x, int32_t y, uint8_t flags);
// The same with the frame's size in words (at most the entry's 32 are copied).
void queueIcon(const uint32_t* frame, uint32_t words, int32_t x, int32_t y, uint8_t flags);

// The icon of what the player has bound to the game key: the keyboard key
// when the host has no gamepad for the player, else the gamepad button.
void drawGamekeyIcon(gameinput::GameKey key, int32_t x, int32_t y, uint8_t flags, int player);
void drawConfirmIcon(int32_t x, int32_t y, uint8_t flags, int player);
void drawPauseIcon(int32_t x, int32_t y, uint8_t flags, int player);
void drawAbortIcon(int32_t x, int32_t y, uint8_t flags, int player);
// A paused minigame's key signs: the pause key's icon on the first sign, the
// abort key's on the second.
void drawPauseSignIcons();
// A button in player 0's icon set, or a key cap.
void drawButtonIcon(hw::GamepadButton button, int32_t x, int32_t y, uint8_t flags);
void drawKeyboardIcon(korri::input::Keycode key, int32_t x, int32_t y, uint8_t flags);

// The icons' size in pixels (square).
inline constexpr int kIconSize = 16;

// A key token's room in a text written in the font: blanks as wide as its
// icon and a pixel clear either side, the icon standing in its middle
// (keySpacerWidth pixels).
const char* keySpacer(const TFont* font);
int keySpacerWidth(const TFont* font);

// Key tokens: where a text names a key whose icon goes over a gap.
struct GamekeyString {
    const char* token;
    gameinput::GameKey key;
};
extern const GamekeyString gamekeyStrings[22];
// The token the text begins with, or null.
const GamekeyString* getKeystr(const char* text);

struct GamekeyToDraw {
    uint8_t key;
    int32_t x;
    int32_t y;
};
extern std::vector<GamekeyToDraw> gamekeysToDraw;
// Writes the text through the current context (right to left for Arabic),
// putting the spacer where each key token is and recording the token's key
// and the cursor there. Markup groups are skipped without being applied.
void writeTextPopulateGamekeysToDraw(const char* text, const char* spacer);

// Hides a written sprite whose x (read unsigned) is past 319 or whose y is
// 180 or more.
void cull(OBJ_ATTR* slot);

// The system's draw: writes the queued icons, then empties the queue.
void drawQueuedIcons();
// Writes the icons queued from the first'th on into the table now (a popup's
// own, among its sprites); the system's draw passes over them.
void writeQueuedIcons(int first);

}  // namespace systems::uibuttons
