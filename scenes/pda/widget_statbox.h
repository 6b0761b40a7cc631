// The stat box: a 64 x 32 panel at the bottom right of the handheld menu and
// the title's menus, with a 32 x 32 icon at its right edge, a small caption,
// a larger value line and an optional hint of the key that closes the
// screen. Its owner embeds the record; the apps write its labels. One stat
// box at a time is the current one, which showStatbox / hideStatbox move.
#pragma once

#include <cstdint>

#include "drune/labels.h"
#include "korri/kit/oam.h"

namespace scenes::pda::widget_statbox {

struct Statbox {
    uint8_t alive;       // tiles, palette and labels are held
    uint8_t tilesDirty;  // box and icon images are copied again at the next draw
    uint8_t isCurrent;   // registers itself as curStatbox (init, resume)
    int32_t x, y;        // top-left corner, 24.8
    OBJ_ATTR boxObj;     // 64 x 32, 32 tiles
    OBJ_ATTR iconObj;    // 32 x 32, 16 tiles
    char text[32];       // scratch text of the value line
    drune::labels::Label caption;  // small font
    drune::labels::Label value;    // dialogue font
    int16_t valueOffset;           // shifts the value line's centre
    uint16_t kind;                 // icon frame; 2 and above hide the box
    int32_t targetX, targetY;      // 24.8
    int64_t hintKey;               // game key whose binding is hinted, -1 none
    int64_t hintPlayer;
    bool operator==(const Statbox&) const = default;
};

inline constexpr int32_t kShowX = 223 * 256, kShowY = 145 * 256;
inline constexpr int32_t kHideX = 223 * 256, kHideY = 180 * 256;
inline constexpr int64_t kNoHint = -1;
// The value line's band, in pixels from the box's left edge: the line is
// centred at kValueCentre + valueOffset; what stands beside it stays
// between the box's left rim and the icon at its right end.
inline constexpr int kValueCentre = 40, kValueBandLeft = 3, kValueBandRight = 62;

struct State {
    Statbox* curStatbox = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& curStatbox = state.curStatbox;

// Sets the record up at a position (24.8) with an icon kind; the box becomes
// the current one when isCurrent is set.
void init(Statbox* box, int32_t x, int32_t y, uint16_t kind, bool isCurrent);
// Gives everything back and clears curStatbox, whichever box it named.
void destroy(Statbox* box);
// Around a suspended scene: suspend gives the video resources back, resume
// takes them again (position, kind and hint are kept).
void suspend(Statbox* box);
void resume(Statbox* box);

// The current box slides to its shown or hidden place; nothing without one.
void showStatbox();
void hideStatbox();

// Writes the caption and the value line, each in the direction of the
// language now chosen (the language can change while the box stands).
void setLabels(Statbox* box, const char* caption, const char* value);

void changeStyle(Statbox* box, uint16_t kind, int64_t hintKey, int64_t hintPlayer);
// The hint a kind has by default: gkPause for kind 0, none for the others.
int64_t getButtonIcon(uint16_t kind);
// The sprite palette bank of the box (to keep it out of fades).
uint8_t getPal(const Statbox* box);

void update(Statbox* box);
void draw(Statbox* box);

void moduleInit();

}  // namespace scenes::pda::widget_statbox
