// Small pieces the handheld menu's widgets share: sprite attribute words
// with their position in the high halves, a graphic's frame copied into
// sprite tiles, a graphic's palette taken through the counted palettes, and
// sprite entries taken from the top of the frame's free range.
#pragma once

#include <cstdint>

#include "korri/graphics/gfxdata.h"
#include "korri/kit/oam.h"

namespace scenes::pda::parts {

// Attribute 0 mode bits: 2 hides the sprite (or, in the object-window
// copies, makes it a window shape).
inline constexpr uint32_t kModeMask = 0x300;
inline constexpr uint32_t kModeHidden = 0x200;
inline constexpr uint32_t kModeObjWindow = 0x800;  // gfx mode 2: object window

// Square (shape 0), wide (1) and tall (2) in attribute 0 bits 14-15.
inline constexpr uint32_t kSquare = 0, kWide = 1u << 14, kTall = 2u << 14;

inline uint32_t withHigh(uint32_t word, int32_t v) {
    return (word & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16;
}
inline int tileOf(const OBJ_ATTR& o) { return static_cast<int>(o.attr2 & 0x7FF); }
inline int bankOf(const OBJ_ATTR& o) { return static_cast<int>((o.attr2 >> 16) & 0x1F); }

// Attribute words of a sprite: shape and size bits, first tile, bank, priority.
OBJ_ATTR makeObj(uint32_t shape, uint32_t size, int tile, int bank, int priority);

// The graphic's palette: one more user (the first takes a bank and its
// colours); returns the bank.
int acquirePal(uint16_t graphic);
void releasePal(uint16_t graphic);

// Copies `bytes` of the graphic's image data from byte `offset` into the
// sprite tiles from `tile` on.
void copyImage(int tile, uint16_t graphic, uint32_t offset, uint32_t bytes);
// Copies frame `frame` of the graphic (its frame size) into the tiles.
void copyFrame(int tile, uint16_t graphic, int frame);

// Writes one sprite entry from the template at (x, y), taking it from the
// top of the frame's free entries; false when none is left.
bool put(const OBJ_ATTR& tpl, int32_t x, int32_t y);

}  // namespace scenes::pda::parts
