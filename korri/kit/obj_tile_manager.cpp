/*
 * Marks a run's first tile differently from the rest, so the run can be freed from its start
 * without a stored length. When takeRun fails, allocObjTiles returns the table's tail and counts
 * it in sharedRuns without marking it; freeObjTiles draws down that count before touching marks.
 */
#include "korri/kit/obj_tile_manager.h"

#include "korri/modules.h"
#include "korri/platform.h"

namespace korri::kit::obj_tile_manager {

constinit ObjTileState state;

namespace {
constexpr auto& sharedRuns = state.sharedRuns;
constexpr auto& shortageLogged = state.shortageLogged;

// First fit: the first run of n free tiles starting at a multiple of 2^shift,
// marked; -1 when none is left.
int takeRun(int n, int shift) {
    int start = 0;
    int i = 0;
    while (i < kObjTileCount) {
        if (objTiles[i] == tileFree) {
            if (i - start + 1 == n) {
                objTiles[start] = tileFirst;
                for (int k = start + 1; k <= i; ++k) objTiles[k] = tileFurther;
                return start;
            }
            ++i;
        } else {
            // Jumps to the next aligned start past the used tile: with shift 2 and tile 5 taken,
            // the search resumes at 8.
            i = ((i >> shift) + 1) << shift;
            start = i;
        }
    }
    return -1;
}

}  // namespace

int allocObjTiles(int n, int shift) {
    if (const int run = takeRun(n, shift); run >= 0) return run;
    const int shared = kObjTileCount - n;
    // An n of 0 gives start 2048, which lies outside sharedRuns, so it is not counted.
    if (shared >= 0 && shared < kObjTileCount) ++sharedRuns[shared];
    if (!shortageLogged) {
        shortageLogged = true;
        korri::logf("Sprite tile memory full: %d tiles asked for, sharing tiles from %d", n, shared);
    }
    return shared;
}

int tryAllocObjTiles(int n, int shift) { return takeRun(n, shift); }

void freeObjTiles(int tile) {
    if (tile < 0 || tile >= kObjTileCount) return;
    if (sharedRuns[tile] > 0) {
        --sharedRuns[tile];
        return;
    }
    objTiles[tile] = tileFree;
    // Stops at the next tileFirst or free tile, so an adjoining run stays marked.
    for (int i = tile + 1; i < kObjTileCount && objTiles[i] == tileFurther; ++i) objTiles[i] = tileFree;
}

void freeAll() { state = {}; }

uint8_t* objTileMem(int tile) { return korriMem()->vram + 0x20000 + kTileBytes * tile; }

void moduleInit() { freeAll(); }
WENDLE_MODULE(180, korri_kit_obj_tile_manager, moduleInit)
WENDLE_MODULE_STATE(korri_kit_obj_tile_manager, state)

}  // namespace korri::kit::obj_tile_manager
