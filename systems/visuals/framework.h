// What every area visual shares: opening its system record, loading the
// background pictures into their layers, the camera position it scrolls by,
// the per-line scroll table and its horizontal-blank transfer, the blend
// amount scripts set. The visuals themselves live beside this file, one
// module a visual (the seventeen plain parallax ones as one table).
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/systems/visuals.h"
#include "drune/types.h"
#include "korri/block.h"

namespace systems::visuals {

using drune::systems::System;
using drune::systems::SystemProcs;
using drune::types::Vec2i;
using drune::systems::visuals::kTableLines;

// Background layer numbers and their display bits.
inline constexpr uint16_t kShowBg1 = 0x200;
inline constexpr uint16_t kShowBg2 = 0x400;
inline constexpr uint16_t kShowBg3 = 0x800;

// The registers of background layer bg (0..3).
inline constexpr uint32_t bgCnt(int bg) { return 0x008 + 2 * bg; }
inline constexpr uint32_t bgHofs(int bg) { return 0x010 + 4 * bg; }
inline constexpr uint32_t bgVofs(int bg) { return 0x012 + 4 * bg; }

// One layer of a visual: its control value and the picture loaded through it
// (0: none, the layer shows a picture loaded through another layer).
struct Layer {
    uint8_t bg;
    uint16_t control;
    uint16_t picture;
};

enum LookOptions : uint8_t {
    kReplaceDisplay = 1,  // the display shadow becomes `shown` instead of gaining its bits
    kNoBackdrop = 2,      // backdrop colour 0 is left as it is
};

// The open step's data: the layers in load order, the display bits to add,
// the hook to install as the vertical-blank request (or none) and options.
struct Look {
    Layer layers[3];
    uint8_t layerCount;
    uint16_t shown;
    void (*request)();
    uint8_t options = 0;
};

// A register write of a 32-bit value: the register keeps the low 16 bits.
inline void setReg(uint32_t offset, int32_t value) { korri::reg16(offset) = static_cast<uint16_t>(value); }

// The camera position visuals scroll by: the camera offset plus the
// accumulated wrap of a wrapping world.
Vec2i cameraPosition();

// The load step: tiles into the layer's character block from the picture's
// first tile, the map into its screen block, the colours into its bank.
void loadBackground(int bg, uint16_t picture);
// The same with the tiles at another tile of the block (the map entries
// still name the picture's own first tile).
void loadBackgroundAt(int bg, uint16_t picture, int32_t firstTile);
// The three parts of the load step, for visuals that load in stages: the
// tiles (at another first tile when firstTile >= 0), the map into the
// layer's screen block, the colours into the picture's bank.
void loadTiles(int bg, uint16_t picture, int32_t firstTile = -1);
void loadMap(int bg, uint16_t picture);
void loadColours(uint16_t picture);
// Backdrop colour 0 = the picture's colour 0.
void setBackdrop(uint16_t picture);
// The level's visual condition, 0 when the level has none.
uint32_t visualCondition();

// The open step: order 190 and not pausable, the layers written and loaded,
// the display bits added, the backdrop from the first picture's colour 0 and
// the request installed.
void opened(System* sys, const Look& look);
// As opened, without touching order and flags (a visual's resume).
void applyLook(const Look& look);

// Allocates the record (order 100, suspendable and pausable), runs the
// visual's open step and adds it to the engine's list.
System* openVisual(const SystemProcs* procs, void (*openStep)(System*));

// Suspend and close of a visual: its request leaves the vertical blank (when
// it is the one installed) and, when it blends, BLDCNT goes to 0.
void releaseHooks(void (*request)(), bool blends);
// Close: as releaseHooks, then the record is marked closed and the module's
// pointer cleared.
void closeVisual(System* sys, System*& pointer, void (*request)(), bool blends);

// The table being filled: hofsTables[hofsTableIndex].
uint16_t* currentTable();
// Entries a .. b - 1 of a table take one value; nothing when b <= a.
void fillBand(uint16_t* table, int a, int b, int32_t value);
// A band edge that slides with the layer's vertical offset r: clamp(c - r, 0, 179).
int bandEdge(int32_t c, int32_t r);

// The per-line scroll table request: entry 0 into the target register at
// once, the vertical offset into its register, the horizontal-blank channel
// set to copy one entry a line into the target, the host asked to start it;
// toggle: the next update fills the other table.
void requestTable(uint32_t hofsRegister, uint32_t vofsRegister, int32_t vofs, bool toggle);

// BLDALPHA from the scripts' blend amount: first target by additiveAlpha
// (clamp((additiveAlpha * 16) >> 8, 0, 16)), second at full strength.
uint16_t scriptedBlend();

// The 16 (or more) colours of a palette-only sprite graphic.
const uint16_t* spriteColours(uint16_t gfx);
// Colours 16 * bank .. of the colour buffer = clr_blend(a, b, 16, alpha) of
// two palette-only graphics' colours.
void blendBank(int bank, uint16_t gfxA, uint16_t gfxB, int32_t alpha);

// Display bits of the two windows.
inline constexpr uint16_t kShowWin0 = 0x2000;
inline constexpr uint16_t kShowWin1 = 0x4000;

// v moved toward target by step, never past it.
inline int32_t stepToward(int32_t v, int32_t target, int32_t step) {
    return v < target ? (v + step > target ? target : v + step) : (v - step < target ? target : v - step);
}

// The running value clamp: v within lo..hi.
inline int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace systems::visuals

