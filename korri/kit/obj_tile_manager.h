// Runs of sprite tiles (2,048 tiles of 32 bytes at block + 0x20A00), handed
// out first fit from tile 0 and given back by their first tile.
#pragma once

#include <cstdint>

namespace korri::kit::obj_tile_manager {

inline constexpr int kObjTileCount = 2048;
inline constexpr int kTileBytes = 32;

enum TileMark : uint8_t { tileFree = 0, tileFirst = 1, tileFurther = 2 };
struct ObjTileState {
    uint8_t objTiles[kObjTileCount] = {};  // one TileMark per sprite tile
    // Shared runs handed out at each start tile and not yet given back.
    uint16_t sharedRuns[kObjTileCount] = {};
    bool shortageLogged = false;
    bool operator==(const ObjTileState&) const = default;
};
extern ObjTileState state;
inline constexpr auto& objTiles = state.objTiles;

// n consecutive free tiles whose first index is a multiple of 2^shift. When
// no such run is left the caller shares the last n tiles (2048 - n), unmarked;
// the first such shortage is logged.
int allocObjTiles(int n, int shift);
// The same without the shared fallback: -1 when no run is left, and nothing
// logged (an owner that goes without tiles says so itself).
int tryAllocObjTiles(int n, int shift);
// Frees the allocation that starts at `tile`. Giving back a shared run from a
// shortage frees nothing: the tiles there belong to whoever holds them.
void freeObjTiles(int tile);
// Everything free again (scene changes, module start).
void freeAll();

// First byte of sprite tile `tile` in the block.
uint8_t* objTileMem(int tile);

void moduleInit();

}  // namespace korri::kit::obj_tile_manager
