// The text engine's context: where and how text is written.
#pragma once

#include <cstdint>

#include "korri/tte/font.h"
#include "korri/tte/surface.h"

using fnDrawg = void (*)(unsigned gid);
using fnErase = void (*)(int left, int top, int right, int bottom);

enum TteColour : uint8_t { TTE_INK = 0, TTE_SHADOW = 1, TTE_PAPER = 2, TTE_SPECIAL = 3 };

struct TTC {
    TSurface dst{};
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    const TFont* font = nullptr;
    const uint8_t* charLut = nullptr;  // optional glyph index remap
    uint16_t cattr[4] = {1, 2, 0, 0};  // ink, shadow, paper, special
    int16_t marginLeft = 0;
    int16_t marginTop = 0;
    int16_t marginRight = 0;
    int16_t marginBottom = 0;
    int16_t lineSpacing = 0;           // extra pixels between lines
    fnDrawg drawgProc = nullptr;
    fnErase eraseProc = nullptr;
    // Saved cursor of the "Ps" / "Pr" commands.
    int16_t savedX = 0;
    int16_t savedY = 0;
    bool operator==(const TTC&) const = default;
};

// The current context. Without one set, a built-in context is current, so the
// engine never writes through a null pointer.
extern TTC* gp_tte_context;

void tte_set_context(TTC* tc);
TTC* tte_get_context();

// Resets the current context to the font and procedures; keeps its surface,
// takes the surface (or the 320 x 180 screen without one) as margins, cursor at
// the top-left, ink 1, shadow 2, paper 0, no extra line spacing.
void tte_init_base(const TFont* font, fnDrawg drawProc, fnErase eraseProc);

void tte_set_pos(int x, int y);
void tte_set_margins(int left, int top, int right, int bottom);
void tte_set_font(const TFont* font);
void tte_set_ink(unsigned colour);
void tte_set_shadow(unsigned colour);
void tte_set_paper(unsigned colour);
void tte_set_line_spacing(int pixels);

// Distance from one line to the next: line height plus the extra spacing.
int tte_line_advance(const TTC* tc);
