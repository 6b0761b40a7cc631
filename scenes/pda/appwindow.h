// What the windowed apps of the handheld menu (inventory, tasks, media
// player) share: the window layer's registers for a window that slides, the
// menu key repeat they run with, their sprites (a graphic's frames in sprite
// tiles of their own with its counted palette), and the stat box's two lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "korri/kit/oam.h"
#include "scenes/pda/pdacommon.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::pda::appwindow {

inline constexpr int kScreenBlock = 4;
inline constexpr int kFirstTile = 304;
inline constexpr uint16_t kBg0Control = 2u << 2 | kScreenBlock << 8;  // character block 2, 256 x 256, priority 0

// The language (0 outside 0..7), and whether it writes right to left.
uint8_t language();
bool rightToLeft();
const char* text(uint16_t id);

uint16_t* screenMap();
void clearScreenMap();
// Key repeat of the four directions: the first after 15 frames, then every 5.
void setMenuRepeat();
void setDisplay(uint16_t bits, bool on);
// The phases a window app runs once its contents are written, from
// `slideIn`: sliding in, active (`active` each frame until it is told to
// hide), sliding out, and gone (background 0 off, the app no longer busy).
// Does nothing outside those four phases.
void stepWindowPhases(uint8_t& phase, uint8_t slideIn, pdacommon::PdaSlide& slide, bool hiding, void (*active)());
// BG0CNT and the window's picture on background 0 (map, tiles from 304,
// palette); returns the number of tiles it takes.
int loadWindow(uint16_t picture);

// The first phase of a window app (`Vars` has phase and nextTile): its tiles
// from the first, the screen map cleared, with the menu repeat unless told
// otherwise; then phase 2.
template <class Vars>
void beginWindow(Vars& a, bool menuRepeat = true) {
    a.nextTile = kFirstTile;
    clearScreenMap();
    if (menuRepeat) setMenuRepeat();
    a.phase = 2;
}
// Slides the app's window out (`Vars` has hiding and slide) in the style.
template <class Vars>
void hideWindow(Vars* a, uint8_t style) {
    if (!a) return;
    a->hiding = 1;
    pdacommon::init(&a->slide, style, a->slide.x, a->slide.y);
}

// The phases of a window app that lists rows (`Vars` as for beginWindow,
// with hiding and slide): 1 begins, 2 writes the rows (`redraw` cleared) and
// shows background 0, then the window phases from 3 with `active`.
template <class Vars>
void stepListWindow(Vars& a, uint8_t& redraw, void (*writeRows)(), void (*active)()) {
    switch (a.phase) {
        case 1: beginWindow(a); break;
        case 2:
            writeRows();
            redraw = 0;
            setDisplay(0x0100, true);
            a.phase = 3;
            break;
        default: stepWindowPhases(a.phase, 3, a.slide, a.hiding, active); break;
    }
}
// How a window writes its heading into its title region: ink and shadow; the
// main font in Chinese (else the small one everywhere); so many pixels lower
// in Chinese; so many pixels in from the right margin when written right to left.
struct TitleLook {
    uint8_t ink = 13;
    uint8_t shadow = 10;
    bool mainFontInChinese = true;
    int chineseDrop = 0;
    int rtlInset = 0;
};
void writeTitle(uint16_t picture, int region, uint16_t textId, const TitleLook& look);

// A list of rows shown from `offset` (0..`lastOffset`) and, when the list has
// one, a cursor on one of the `rows` shown. Up and down (with the menu
// repeat) move the cursor and scroll the list at its ends; without a cursor
// they scroll, and a press at an end is refused with its sound when `refuse`.
// Each move plays the cursor sound at `pitch`.
enum ListStep : uint8_t {
    lsNoKey,     // neither key
    lsKey,       // a key, taken by the cursor, or at an end
    lsScrolled,  // the list scrolled: its rows want writing again
};
struct ListKeys {
    int64_t& offset;
    int64_t lastOffset;
    int64_t* cursor = nullptr;
    int rows = 0;
    int32_t pitch = 1280;
    bool refuse = false;
};
ListStep stepList(const ListKeys& list);

// Background 0 scrolled to the window at (x, y) pixels (its vertical offset
// `vofs` - y) and window 1 around it, `width` x `height`, clamped to the screen.
void placeWindow(int32_t x, int32_t y, int width, int height, int vofs);
// Window 1 on, with background 0 only inside it.
void windowOn();
void windowOff();

// A graphic shown as sprites: its frames copied into `count` tiles of its own
// (frame `frame` first), one user of its palette.
struct AppSprite {
    uint16_t graphic = 0;
    int tile = -1;
    int bank = 0;
    int tiles = 0;
    bool operator==(const AppSprite&) const = default;
};
AppSprite takeSprite(uint16_t graphic, int frames);
void releaseSprite(AppSprite& s);
// A window app's end: the window and background 0 off, its sprites given
// back, then what else the app ends (`also`), its variables gone.
template <class Vars>
void endWindow(std::unique_ptr<Vars>& vars, std::initializer_list<AppSprite*> sprites, void (*also)(Vars&) = nullptr) {
    windowOff();
    setDisplay(0x0100, false);
    for (AppSprite* s : sprites) releaseSprite(*s);
    if (also) also(*vars);
    vars.reset();
}

// The sprite's attribute words for frame `frame`, with the shape and size.
OBJ_ATTR objOf(const AppSprite& s, uint32_t shape, uint32_t size, int frame);
// One entry at (x, y) unless it lies wholly off the screen or none is free.
void put(const OBJ_ATTR& o, int32_t x, int32_t y, int width, int height);

// The stat box's caption and value, both in the language's direction (a
// number in the value keeps its reading order: the writer lays it down
// whole).
void setStatbox(uint16_t caption, const char* value);
// "a/b", or "a\b" in Arabic (drawn right to left, b stands on the left).
void setStatboxFraction(uint16_t caption, int a, int b);
// "p%" (drawn right to left in Arabic, the sign on the number's left).
void setStatboxPercent(uint16_t caption, int percent);

// The text with line breaks put in so that no line, in the current
// context's font with its key tokens as spacers, is wider than `width`
// pixels: at the line's last blank, or, on a line without one (Japanese,
// Chinese), before the first character that does not fit. Key tokens and
// markup groups are never split.
std::string wrapText(const char* text, int width, const char* spacer);
// Whether the text names a key (a key token the writer shows as an icon).
bool hasKeyToken(const char* text);

// A key token's room in a window's text, and a key's icon (16 x 16) over it:
// the key and its place in the window.
inline constexpr const char* kKeySpacer = "      ";
struct KeyIcon {
    uint8_t key;
    int16_t x, y;
};
// The icons of the key tokens the writer has just written (with
// kKeySpacer), in the window's pixels of region `region` of `picture`: a
// pixel in from the spacer's left edge (right to left it lies left of where
// the token began), 4 rows above the line. Appends to keys[count..room);
// returns the new count.
int takeKeyIcons(KeyIcon* keys, int count, int room, uint16_t picture, int region);

// Moves v a third of the way to target (24.8 positions): (v + 2 target) / 3.
inline int32_t glide(int32_t v, int32_t target) { return (v + 2 * target) / 3; }

}  // namespace scenes::pda::appwindow

// The short names the window apps write what they share by.
namespace scenes::pda {
namespace common = pdacommon;
namespace aw = appwindow;
namespace oc = systems::overlay::overlaycommon;
}  // namespace scenes::pda
