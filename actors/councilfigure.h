// A council member's figure: a head sprite (graphic 836, shared colours) and
// a body sprite (graphic 838's image in one of eight colourings: the palette
// of graphic 838 + colouring) that trails the head. The floating members of
// the council room and the members fought in the shaft both draw with it.
#pragma once

#include <cstdint>

#include "actors/prop.h"

namespace actors::councilfigure {

inline constexpr int kBodyPictures = 35;
inline constexpr int kHeadPictures = 30;  // the body's pictures 30-34 show the head's 25-29

// The body's offset from the trailing centre, by picture of the body graphic.
struct Offset {
    int8_t dx, dy;
};
extern const Offset bodyOffsets[kBodyPictures];

// The two sprites' words and whether each holds its tiles.
struct Figure {
    prop::SpriteWords head{};
    prop::SpriteWords body{};
    bool headTiles = false, bodyTiles = false;
    bool operator==(const Figure&) const = default;
};

// Both sprites' words (64 x 64, priority 2, flipped or not); no tiles yet.
Figure figureWords(bool flipped);
// Tiles (64, aligned to 64) and palette users for both sprites; a sprite for
// which no run of tiles is left holds none and is not drawn.
void take(Figure& f, uint8_t colouring);
void give(Figure& f, uint8_t colouring);
// Picture p of both graphics into the tiles (the head shows p - 5 for 30-34).
void copyPictures(const Figure& f, uint16_t picture);
// The body's offset for a picture, its x mirrored when the figure is flipped.
Offset bodyOffset(uint16_t picture, bool flipped);
// The h-flip bit of both sprites.
void setFlip(Figure& f, bool flipped);
inline bool flipped(const Figure& f) { return (f.head.attr1 & prop::kHFlip) != 0; }

}  // namespace actors::councilfigure
