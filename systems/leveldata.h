// Level records: one generated, read-only LevelData per level, reached by
// level id through levelList. A level holds its size in 16-pixel cells, the
// collision map (one cell kind per cell), the background's tile set, cell map
// and palette, its entity records, polylines, animated tile sets, room map
// and map icons.
//
// levelList and the records it points at are generated from the level
// descriptions (content/levels, tools/levels/levelgen.py); tests may point
// entries at small records of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace systems::levels {

// A rectangle in absolute level pixels; right and bottom exclusive.
struct SpawnRect {
    int16_t left, top, right, bottom;
};
static_assert(sizeof(SpawnRect) == 8);

// Entity kind of a level entity record; 0 is a player start.
using SpawnKind = uint16_t;

// An entity's procedure. Its real signature depends on the entity's kind
// (spawn guard, door or ship target, script starter, callback): the code
// that knows the kind converts it back with procAs.
using EntityProc = void (*)();

// One level entity.
struct SpawnInfo {
    int64_t x;  // pixels
    int64_t y;
    SpawnRect nearRect;  // the camera entering it spawns the entity
    SpawnRect farRect;   // the camera leaving it lets the entity go
    SpawnKind kind;
    uint16_t zero;
    uint32_t spawnParam;   // passed to the actor kind's create
    EntityProc spawnProc;  // none, or the procedure the kind calls

    template <class F>
    F procAs() const {
        return reinterpret_cast<F>(spawnProc);
    }
};
static_assert(sizeof(SpawnInfo) == 48);
static_assert(offsetof(SpawnInfo, nearRect) == 16);
static_assert(offsetof(SpawnInfo, farRect) == 24);
static_assert(offsetof(SpawnInfo, kind) == 32);
static_assert(offsetof(SpawnInfo, spawnParam) == 36);
static_assert(offsetof(SpawnInfo, spawnProc) == 40);

// The usual entity procedure forms. A guard answers whether the entity may
// spawn now. Doors, passages and the ship read their destination: the
// procedure writes the level point (0: none) and may clear ok to keep the
// entity from spawning; it answers afresh at every call.
using SpawnGuard = bool (*)();
using DestinationProc = void (*)(bool* ok, uint32_t* destination);

struct Polypoint {
    int64_t x;  // pixels
    int64_t y;
};

struct Polyline {
    const Polypoint* points;
    int64_t count;
};

// One set of animated background tiles: frameCount frames of frameSize
// bytes (4-bit tiles, 32 bytes each) shown one at a time.
struct AnimTilesetData {
    uint64_t kind;  // 0..8 in the low byte: the speed class and lookup id
    const uint8_t* frames;
    uint64_t frameCount;  // the low 16 bits are read
    uint64_t frameSize;   // bytes, a multiple of 32
};
static_assert(sizeof(AnimTilesetData) == 32);

// An icon of the room map: the entity it marks and the procedure that
// answers the icon frame to show for it (0: none).
struct MinimapIcon {
    const SpawnInfo* spawn;
    int64_t (*icon)(const SpawnInfo*);
};

// Size of a collision map: width and height in cells are powers of two and
// their product is at most this.
inline constexpr int64_t kMaxCells = 16384;

struct LevelData {
    int64_t width;   // in 16-pixel cells, a power of two
    int64_t height;  // likewise; width * height <= kMaxCells
    const uint8_t* cells;  // width * height cell kinds, row-major
    const uint8_t* tiles;  // the tile set, 32 bytes per 4-bit tile
    int64_t tileCount;     // entries of the tile set
    const uint32_t* map;   // one TileMapCell per 8 x 8 cell: (2 * width) x (2 * height)
    int64_t reserved;      // not read
    const uint16_t* palette;
    int64_t paletteBytes;
    const SpawnInfo* spawns;
    int64_t spawnCount;
    const Polyline* polylines;
    int64_t polylineCount;
    const AnimTilesetData* const* animTilesets;
    int64_t animTilesetCount;
    const uint8_t* rooms;  // one room byte per cell (room in bits 0-4, map colour in 5-7), or none
    int64_t roomCount;
    const MinimapIcon* minimapIcons;
    int64_t minimapIconCount;
};
static_assert(offsetof(LevelData, height) == 8);
static_assert(offsetof(LevelData, cells) == 16);
static_assert(offsetof(LevelData, tiles) == 24);
static_assert(offsetof(LevelData, map) == 40);
static_assert(offsetof(LevelData, palette) == 56);
static_assert(offsetof(LevelData, paletteBytes) == 64);
static_assert(offsetof(LevelData, spawns) == 72);
static_assert(offsetof(LevelData, spawnCount) == 80);

inline constexpr int kLevelCount = 67;
inline constexpr int kPlanetCount = 20;

// By level id.
extern const LevelData* levelList[kLevelCount];
// The planet (0..19) of each level, and the levels of each planet: generated
// with the level scenes from their table (content/scenes/levels.txt).
extern const uint8_t levelPlanets[kLevelCount];
// The level ids on a planet, ascending; empty for a planet outside 0..19.
std::span<const uint32_t> levelsByPlanet(int planet);

}  // namespace systems::levels
