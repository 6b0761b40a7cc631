// Background pictures put together by hand on the window layer (character
// block 2): a picture's tiles copied (unpacked) to any tile, its palette to
// any bank, and its cells placed into a screen map with the last column at a
// given column, leaving its blank cells out. The item popup and the
// handheld menu's inventory show an item's picture this way.
#pragma once

#include <cstdint>

namespace systems::overlay::bgpicture {

bool known(uint16_t bgId);
// The picture's tiles at tile `tile` of the window layer; returns how many.
int loadTiles(uint16_t bgId, int tile);
// Its colours (at most 16) into the background bank.
void loadPalette(uint16_t bgId, int bank);
// Its map as 16-bit entries, unpacked when stored packed (valid until the
// next call).
const uint16_t* mapOf(uint16_t bgId);
// True when the window layer's tile is all clear.
bool blankTile(int tile);
// Writes the picture's non-blank cells (loaded at `tile`) into the 32-wide
// `map`, its last column at `lastColumn`, its first row at `firstRow`, in
// palette bank `bank`; cells outside columns 0..31 or from row `rowLimit`
// on are left out.
void place(uint16_t bgId, int tile, uint16_t* map, int lastColumn, int firstRow, int bank, int rowLimit);

}  // namespace systems::overlay::bgpicture
