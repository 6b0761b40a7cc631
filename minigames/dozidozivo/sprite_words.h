// The sprite attribute words the shooter's objects build, the per-frame
// matrices and entries they take, and the tiles and palette banks they hold.
// An owner that finds no tiles or no palette bank goes without and is not
// drawn; it never borrows another owner's tiles or bank 0.
#pragma once

#include <cstdint>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"

namespace minigames::dozidozivo::sprite_words {

inline constexpr uint32_t kAffine = 0x100;
inline constexpr uint32_t kDoubleSize = 0x300;
inline constexpr uint32_t kHFlip = 0x1000;
inline constexpr uint32_t kNoTiles = 0xFFFFFFFF;

// Attribute 0 (shape and affine mode) and 1 (size) of a graphic's size code.
inline uint32_t shapeWord(uint16_t sizeCode, uint32_t mode) { return (uint32_t{sizeCode} >> 2) << 14 | mode; }
inline uint32_t sizeWord(uint16_t sizeCode) { return (uint32_t{sizeCode} & 3) << 14; }
// Attribute 2: first tile, priority, palette bank.
inline uint32_t tileWord(int tile, int priority, int bank) {
    return static_cast<uint32_t>(tile) | static_cast<uint32_t>(priority) << 11 | static_cast<uint32_t>(bank) << 16;
}
inline uint32_t withBank(uint32_t word, int bank) {
    return (word & ~(0x1Fu << 16)) | static_cast<uint32_t>(bank) << 16;
}

// The tiles of n tiles aligned to n (a power of two): the first tile, or -1.
int takeTiles(int n);
// Gives back tiles that takeTiles handed out (-1: nothing).
void giveTiles(int tile);
// One more user of a graphic's palette: its bank, or -1 when the palette is
// not in a bank yet and every bank is taken (then nothing changes).
int takePalette(const korri::graphics::GfxData& g);
// A palette usage word of our own, with the colours at that byte offset of the
// sprite palette data.
int takePalette(korri::graphics::PalUsage& usage, uint32_t byteOffset, int colours);
// A bank of our own: the highest free one, or -1.
int takeBank();
// Copies frames of a graphic (count consecutive frames) into tiles.
void copyFrames(int tile, uint16_t graphic, int64_t frame, int count = 1);

// A matrix and n entries for this frame, matrix first: false when either has
// run out (then neither is taken).
bool takeMatrixAndEntries(int n, int64_t& matrix, int64_t& entry);
// Writes a matrix.
void setMatrix(int64_t matrix, int32_t pa, int32_t pb, int32_t pc, int32_t pd);
// Writes an entry: attribute words with the matrix, x and y.
void setEntry(int64_t entry, uint32_t attr0, uint32_t attr1, uint32_t attr2, int64_t matrix, int32_t x, int32_t y);
// A plain (not affine) sprite at (x, y) in the next free entry for this
// frame: false when none is left.
bool putPlain(uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t x, int32_t y);

}  // namespace minigames::dozidozivo::sprite_words
