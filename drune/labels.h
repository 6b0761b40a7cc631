// Labels: a short line of text rendered once into sprite tiles of its own
// and shown as a row of sprites; Arabic labels are written right to left.
#pragma once

#include <cstdint>

#include "korri/tte/context.h"

namespace drune::labels {

// A zero-filled record is a label not set up yet.
struct Label {
    uint32_t attr0;            // shape in bits 14-15, y in the high half
    uint32_t attr1;            // size in bits 14-15, x of the first sprite in the high half
    uint32_t attr2;            // first tile (bits 0-10), priority (11-12), palette bank (16-20)
    const char* text;          // not owned: must outlive the next render
    const TFont* font;
    uint8_t flags;             // kRerender, kRightToLeft
    uint8_t spriteCount;       // low 6 bits; the upper two are left alone
    uint8_t textWidth;         // measured width, low 8 bits
    uint8_t colours;           // ink in bits 0-3, shadow in bits 4-7
    uint8_t tilesPerSprite;    // 0: the label holds no tiles
    bool operator==(const Label&) const = default;
};

inline constexpr uint8_t kRerender = 1;
inline constexpr uint8_t kRightToLeft = 2;

// The context every label is measured and rendered with (the labels' module
// state: the dialogue font and the tile renderer).
extern TTC& tc;

// (width, height) of the sprite size codes (shape x 4 + size).
struct OamSize {
    uint8_t width, height;
};
inline constexpr OamSize oamSizes[12] = {{8, 8},   {16, 16}, {32, 32}, {64, 64}, {16, 8},  {32, 8},
                                         {32, 16}, {64, 32}, {8, 16},  {8, 32},  {16, 32}, {32, 64}};

// Makes tc current and sets it up with the dialogue font and the tile renderer.
void moduleInit();

// Sets the label up and puts the text. Tiles are reallocated only when the
// tile need changes; a size code of 12 or more leaves the label without tiles.
void init(Label* label, int32_t x, int32_t y, uint16_t sizeCode, int spriteCount, const char* text,
          const TFont* font, unsigned ink, unsigned shadow, unsigned priority, bool rightToLeft);
// Replaces the text, marks the label for rendering and measures the text.
void put(Label* label, const char* text);
// The same, the text written in the given direction from now on.
void put(Label* label, const char* text, bool rightToLeft);
// inset: columns kept clear at the start of the row (its right end when
// written right to left); down: rows kept clear above the text; under: lays
// what stands behind the text into the erased tiles before it is written.
void render(Label* label, int inset = 0, int down = 0, void (*under)(Label*) = nullptr);
// render with a colour per character: inks 2, 4 .. 12, then 2 again.
void renderRainbow(Label* label);
// Renders when marked, then writes the label's sprites for this frame (none
// when fewer sprite entries are left than it has sprites).
void draw(Label* label);

int left(const Label* label);
int right(const Label* label);
void alignLeft(Label* label, int x);
void alignRight(Label* label, int x);
void alignCenter(Label* label, int x);

// Gives the label's tiles back.
void destroy(Label* label);

}  // namespace drune::labels
