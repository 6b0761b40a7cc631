// The fishing line: a one-pixel straight line from the rod tip to the hook,
// drawn afresh every frame into a 4-bit bitmap on background 1 (colour 161,
// bank 10), with a ripple where it crosses the water surface. Grey-blue at
// rest; in the tug of war it shows the tension: yellow when even, greener
// while the player wins, redder while he loses, drifting back afterwards.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_line {

inline constexpr int kBitmapTiles = 880;   // 40 x 22 tiles of the bitmap
inline constexpr int kEmptyTile = 1023;    // every other map entry
inline constexpr int kLineColour = 161;    // background colour: bank 10, index 1
inline constexpr int kRestRed = 24, kRestGreen = 24, kRestBlue = 28;

// Colours at rest, the background set up, the ripple's tile and palette.
void init(FishingLine* line);
// Clears the bitmap, sets background 1 (priority 1, character block 1,
// screen blocks 20 and 21, 512 x 256) and its map of the bitmap's tiles,
// switches it on and writes the colour.
void initLineBackground(FishingLine* line);
// The colour: the tension in the tug of war, else a step back to rest.
void update(FishingLine* line);
void draw(FishingLine* line);
// Clears the bitmap tiles and the empty tile.
void clear(FishingLine* line);
// The rod tip on screen, by the angler's state and frame.
drune::types::Vec2i getEndOfRod();
// The 4-bit pixel (x, y) of the bitmap (for the tests): 0 or the line's 1.
int pixelAt(int32_t x, int32_t y);
void destroy(FishingLine* line);
inline void suspend(FishingLine* line) { destroy(line); }
void resume(FishingLine* line);

}  // namespace minigames::fishinggame::fishing_line
