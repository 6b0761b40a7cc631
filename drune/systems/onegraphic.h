// A sprite of one graphic that owns its tiles and a user of its palette:
// the simple way for a screen to show one figure, one frame at a time,
// without the engine's sprite objects.
#pragma once

#include <cstdint>

namespace drune::systems::onegraphic {

// A zero-filled record is a sprite not set up.
struct Sprite {
    uint8_t active = 0;
    int32_t x = 0, y = 0;  // pixels, top left
    uint32_t attr0 = 0;    // shape
    uint32_t attr1 = 0;    // size
    uint32_t attr2 = 0;    // first tile, priority, palette bank
    uint16_t graphic = 0;
    bool operator==(const Sprite&) const = default;
};

// Takes tiles for one frame and a user of the graphic's palette, shape and
// size from the graphic, and shows frame 0. An active sprite is destroyed
// first.
void setUp(Sprite* sprite, uint16_t graphic, int32_t x, int32_t y, unsigned priority);
// Copies frame `frame` of the graphic into the sprite's tiles.
void setFrame(const Sprite* sprite, uint32_t frame);
// Writes the sprite's entry for this frame: nothing when it is not active,
// lies wholly off the 320 x 180 screen or no entry is left.
void draw(const Sprite* sprite);
// Gives the tiles and the palette user back (an inactive sprite: nothing).
void destroy(Sprite* sprite);

}  // namespace drune::systems::onegraphic
