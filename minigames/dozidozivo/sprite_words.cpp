/*
 * Claims video resources for the shooter's sprites and packs their attribute words. Tiles and
 * palette banks are held until given back, while matrices and entries are taken anew for each
 * frame's drawing. Failure is reported as -1 or false before anything is taken, and copyFrames and
 * giveTiles accept that -1 quietly.
 */
#include "minigames/dozidozivo/sprite_words.h"

#include <bit>

#include "drune/objs.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"

namespace minigames::dozidozivo::sprite_words {

namespace {
namespace tiles = korri::kit::obj_tile_manager;
namespace pm = korri::kit::pal_manager;
namespace kg = korri::graphics;

bool anyBankFree() {
    for (uint8_t used : pm::objPals)
        if (!used) return true;
    return false;
}
}  // namespace

// The alignment is the lowest set bit of n, passed as a power: 64 gives 6, while 96 gives 5 and so
// aligns to 32. n must not be 0.
int takeTiles(int n) { return tiles::tryAllocObjTiles(n, std::countr_zero(static_cast<unsigned>(n))); }

void giveTiles(int tile) {
    if (tile >= 0) tiles::freeObjTiles(tile);
}

int takePalette(kg::PalUsage& usage, uint32_t byteOffset, int colours) {
    // A palette already in a bank can gain a user even when every bank is taken.
    if (kg::palUsers(usage) == 0 && !anyBankFree()) return -1;
    return kg::acquireObjPal(&usage, korriGfxPalData + byteOffset / 2, colours);
}

int takePalette(const kg::GfxData& g) {
    // A colour count of 0 stands for 256.
    return takePalette(kg::palUsages[g.paletteId], static_cast<uint32_t>(g.paletteOffset),
                       g.colourCount ? g.colourCount : 256);
}

int takeBank() { return anyBankFree() ? pm::allocObjPal() : -1; }

void copyFrames(int tile, uint16_t graphic, int64_t frame, int count) {
    if (tile < 0) return;
    const kg::GfxData& g = kg::staticGfxData[graphic];
    korri::utils::memcpy32(tiles::objTileMem(tile), kg::frameWords(g, static_cast<size_t>(frame)),
                           g.frameSize * static_cast<uint32_t>(count));
}

bool takeMatrixAndEntries(int n, int64_t& matrix, int64_t& entry) {
    // Both supplies are checked before either is drawn on, so a refusal leaks nothing.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return false;
    if (drune::objs::objNum < n) return false;
    matrix = drune::objs::objAffAlloc();
    entry = drune::objs::objAlloc(n);
    return true;
}

void setMatrix(int64_t matrix, int32_t pa, int32_t pb, int32_t pc, int32_t pd) {
    OBJ_AFFINE& m = korri::kit::affineMem()[matrix];
    m.pa = pa;
    m.pb = pb;
    m.pc = pc;
    m.pd = pd;
}

void setEntry(int64_t entry, uint32_t attr0, uint32_t attr1, uint32_t attr2, int64_t matrix, int32_t x, int32_t y) {
    OBJ_ATTR& o = korri::kit::oamMem()[entry];
    o.attr0 = (attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    // Clearing the matrix field also drops a flip bit kept in attr1. Coordinates are cut to 16
    // bits so that a negative x or y cannot spill into other bits.
    o.attr1 = (attr1 & 0xFFFF & ~ATTR1_MATRIX_MASK) | static_cast<uint32_t>(matrix) << ATTR1_MATRIX_SHIFT |
              static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    o.attr2 = attr2;
}

bool putPlain(uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t x, int32_t y) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR& o = korri::kit::oamMem()[drune::objs::objAlloc()];
    o.attr0 = (attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    // Without a matrix the flip bits keep their meaning, so attr1 passes through whole.
    o.attr1 = (attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    o.attr2 = attr2;
    return true;
}

}  // namespace minigames::dozidozivo::sprite_words
