// The title's pieces as its three source files share them: the menus
// (newtitle_menu.cpp) and everything drawn (newtitle_look.cpp); the state
// machine (newtitle.cpp) drives both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scenes/newtitle.h"

namespace scenes::newtitle {

// The selected tab's save file and its summary.
TitleSaveSummary& selectedSummary();

// Actions the menu rows run (newtitle.cpp).
namespace actions {
void newGame();
void continueGame();
void options();
void erase();
void eraseYes();
void eraseNo();
void quit();
void controls();
void credits();
void licences();
void debugMenu();
}  // namespace actions

namespace menu {

// The menus' sprite colours: the normal and the highlight bank.
inline constexpr uint16_t kHighlightColours[8] = {0x7FFF, 0x7F91, 0x7FFF, 0x7F91, 0x7FFF, 0x5A1F, 0x3D4C, 0x3529};
inline constexpr uint16_t kNormalColours[8] = {0x7F91, 0x7F27, 0x7FFF, 0x7F91, 0x28FF, 0x4491, 0x3D4C, 0x3529};

inline constexpr int kRowStep = 15;
inline constexpr int64_t kMainTop = 116, kMainCentreX = 240;
inline constexpr int64_t kEraseTop = 132;
inline constexpr int64_t kOptionsTop = 45, kOptionsCentreX = 160;

// Takes the two banks and the cursor's tiles; gives them back.
void setUp();
void tearDown();

void clear();
void addRow(uint16_t textId, Proc select, Proc left, Proc right, int sprites, int colourOffset, bool disabled);
// Builds one of the three lists (each clears the menu first).
void buildMain();
void buildErase();
void buildOptions();
// Formats a row's text in the current language and centres it.
void formatRow(TitleMenuItem& item);
void formatAll();

// Main menu keys: Down and Up move to the next enabled row that way; false
// when none lies that way.
bool selectNext(int direction);
// The options list's keys (title state tsOptions).
void updateOptions();
// Per frame: the cursor toward its row, the options scroll eased or reset.
void updateCursor();
void easeScroll(bool options);

// BLDALPHA of a screen line from the menu's fade and band.
uint16_t lineBlend(int line);
// The rows and the cursor (nothing while the menu is faded out).
void draw();

}  // namespace menu

namespace look {

// Backgrounds, movers, sprites and palettes taken at show and given back at hide.
void setUp();
void tearDown();
// The vertical-blank hook and the horizontal-blank handler.
void installLineHandlers();
void removeLineHandlers();
// What the line handler writes for a screen line.
uint16_t lineDisplay(int line);

// Mover moves and placements (positions in pixels).
void moveTo(TitleMover& m, Vec2i target, Vec2i control, int32_t speed);
void place(TitleMover& m, Vec2i at);
bool arrived(const TitleMover& m);
void updateMover(TitleMover& m);
void toHighPositions();
void toTakeoffPositions();

// The logo's tiles for the current language.
void loadLogo();
// Stars: semi-transparent (fading with the menu), opaque or hidden.
void setStars(StarLook stars);
// The card's labels, tab colours and figures for the selected tab.
void rebuildCard();
void updateFigures();
// The card's location line: cut after the character at which it first
// grows past 89 pixels, with "...", when the whole line is wider than 100.
void cutLocation(char* text, std::size_t capacity);
// The three erase-question lines, rendered in the current language.
void renderEraseTexts();
// Puts up the line that tells what could not be done, with its list; it goes
// at the next key pressed there (dropNoticeAtKey) or when another replaces it.
void showNotice(uint16_t textId, NoticeList list);
void dropNoticeAtKey();
// A notice of the files raised on the title (or carried to it) is the
// title's line: with no line up, the oldest toast waiting is taken and, when
// it is such a notice, shown with `list` (others belong to play: dropped).
void takeToastNotice(NoticeList list);
void setFigurePalettes(int64_t playerPalette, int64_t secondPalette);

void draw();

}  // namespace look

}  // namespace scenes::newtitle
