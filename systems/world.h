// The level's collision cells as the engine reads them: one cell kind per
// 16 x 16-pixel cell, row-major with a row stride of 2^xShift, coordinates
// wrapped by the masks; a flag word per kind; the solid rectangle of a cell.
//
// Stand-in until the world system lands: it holds the map the current level
// (or a test) points it at, and gives every cell its full square.
#pragma once

#include <cstdint>

namespace systems::world {

enum CellFlags : uint32_t {
    cfSolid = 1u << 0,
    cfOneWay = 1u << 1,       // solid from above only
    cfMirrored = 0x100,
    cfSlope = 0x800,
    cfSteepSlope = 0x2000,
    cfSlopeWall = 0x20000,    // a slope that walkers treat as a wall
};

// Frame counter of the world: one more at every world update, never reset
// by the world (effects read its parity and phase).
extern int64_t globalTimer;

extern const uint8_t* cells;
extern int64_t xMask;   // width - 1 in cells
extern int64_t yMask;   // height - 1 in cells
extern int64_t xShift;  // log2 of the row stride
// One flag word per cell kind.
extern const uint32_t* cellFlags;

// The cell kind at a cell position (wrapped).
inline uint8_t cellAt(int64_t cx, int64_t cy) { return cells[((cy & yMask) << xShift) + (cx & xMask)]; }
// The cell kind under a 24.8 point.
inline uint8_t cellAtPoint(int64_t x, int64_t y) { return cellAt(x >> 12, y >> 12); }
inline uint32_t flagsAtPoint(int64_t x, int64_t y) { return cellFlags[cellAtPoint(x, y)]; }

// A cell's solid rectangle in pixels.
struct CellHitbox {
    int64_t left, top, right, bottom;
};
void getCellHitbox(int64_t cellX, int64_t cellY, int64_t probeX, uint8_t kind, CellHitbox* out);

}  // namespace systems::world
