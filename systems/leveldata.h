// Level records as the engine reads them: the map size in 16-pixel cells,
// the background's tile set, cell map and palette.
//
// Stand-in until the levels subsystem lands: only the fields the tile engine
// reads, at their offsets, and the room map; levelList is empty unless a test
// fills it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace systems::levels {

struct LevelData {
    int64_t width;   // in 16-pixel cells
    int64_t height;
    const void* reserved0;
    const uint8_t* tiles;  // 32 bytes per 4-bit tile
    const void* reserved1;
    const uint32_t* map;   // one TileMapCell per 8 x 8 cell
    const void* reserved2;
    const uint16_t* palette;
    int64_t paletteBytes;
    // One byte per 16 x 16 cell, row-major: the room number in bits 0-4 and
    // its map colour in bits 5-7; none when the level has no room map.
    const uint8_t* rooms;
    int64_t roomCount;
};
static_assert(offsetof(LevelData, height) == 8);
static_assert(offsetof(LevelData, tiles) == 24);
static_assert(offsetof(LevelData, map) == 40);
static_assert(offsetof(LevelData, palette) == 56);
static_assert(offsetof(LevelData, paletteBytes) == 64);

inline constexpr int kLevelCount = 67;
extern const LevelData* levelList[kLevelCount];

}  // namespace systems::levels
