// The tile engine: shows a level map far larger than video memory on
// background 2 by streaming. The 41 × 24 cells around the camera live in a
// 64 × 64 screen map used as a ring; only the tiles those cells use are in
// video memory, loaded on first use and freed when the last cell that shows
// them scrolls out.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"

namespace drune::systems::tileengine {

inline constexpr int kWindowColumns = 41;
inline constexpr int kWindowRows = 24;
inline constexpr int kRingSize = 64;
inline constexpr int kSlotCount = 1024;
inline constexpr int kTileTableSize = 8192;
inline constexpr uint16_t kNone = 0xFFFF;
inline constexpr uint16_t kFreeEnd = 0xFFFE;

extern System* tileEngineSys;
extern const uint8_t* tiles;   // 32 bytes per tile; entry k is tile startTid + k
extern const uint32_t* map;    // TileMapCell: tile number (0..15), flips and bank (26..31)
extern const uint16_t* pal;
extern int64_t palHalfwords;
extern int64_t xMask;
extern int64_t yMask;
extern int64_t xShift;
extern int64_t startTid;
extern uint16_t romToVram[kTileTableSize];  // tile set entry -> slot, kNone when not loaded
extern uint16_t vramToRom[kSlotCount];      // slot -> tile set entry, kNone when free
extern uint16_t vramRefCount[kSlotCount];   // used: window entries showing it; free: next free slot
extern int64_t freeHead;
extern types::Vec2i oldTileScroll;

// width and height in 8-pixel cells, powers of two.
void open(int64_t width, int64_t height, const uint8_t* tileSet, const uint32_t* cellMap, const uint16_t* palette,
          int64_t paletteBytes, int64_t firstTid);
// A level's map by its id; firstTid is the first tile after the animated ones.
void open(int64_t levelId, int64_t firstTid);
void populate();
void redraw();
void resetStream();

uint16_t loadTile(uint16_t n);
uint16_t loadSe(int64_t x, int64_t y);
void freeTile(uint16_t n);

// The screen-map entry of ring position (c, r), both taken modulo 64.
uint16_t& screenEntry(int64_t c, int64_t r);

void update();
void draw();

void moduleInit();

}  // namespace drune::systems::tileengine

void openTileEngineSys(int64_t width, int64_t height, const uint8_t* tiles, const uint32_t* map,
                       const uint16_t* palette, int64_t paletteBytes, int64_t startTid);
