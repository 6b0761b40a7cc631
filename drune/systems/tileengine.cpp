/*
 * Scrolls a large tile map through a small ring of screen entries, keeping in video memory only
 * the tiles the window uses. Map tiles get counted video slots from loadTile and give them back
 * through freeTile. Each frame update rebuilds the window if the camera has jumped far, and draw
 * otherwise swaps in just the rows and columns that came into view. The screen entries and the
 * slot counts must always describe the same window, so whatever empties the stream has to be
 * followed by populate before streaming goes on.
 */
#include "drune/systems/tileengine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/utils.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/leveldata.h"

namespace drune::systems::tileengine {

constinit TileEngineState state;

namespace {

constexpr uint16_t kBg2Cnt = 3u << 14 | 2;  // 64 x 64 map, priority 2, char block 0, screen block 0, 16 colours
constexpr uint16_t kBg2On = 1u << 10;
constexpr int kTileBytes = 32;
constexpr int kScreenBlockEntries = 32 * 32;

// Failures of the stream are drawn as tile 0 and reported once per opening.
bool gLoggedExhausted = false;
bool gLoggedOutOfTable = false;

void clearTile0() { std::memset(korriGetTileMem(), 0, kTileBytes); }

void copyPalette() {
    // Longer palettes are cut to the shadow's size; a null one leaves the shadow as it was.
    const int64_t n = std::clamp<int64_t>(palHalfwords, 0, korri::kit::pal_manager::kColorCount);
    if (pal) std::copy_n(pal, n, korri::kit::pal_manager::colorBuf);
}

// Streams one column (or row) of the ring: the leaving entry is freed after
// the entering one is loaded, so a tile on both keeps its slot.
void swapEntry(int64_t leaveC, int64_t leaveR, int64_t enterC, int64_t enterR) {
    // The old entry is the only record of which slot the leaving cell holds, so it is read before
    // anything is written.
    const uint16_t leaving = screenEntry(leaveC, leaveR);
    screenEntry(enterC, enterR) = loadSe(enterC, enterR);
    freeTile(static_cast<uint16_t>(leaving & 0x3FF));
}

void setScroll() {
    // Wrapping at 1024 pixels does not show, because the 64-tile map repeats every 512.
    korri::reg16(hw::reg::BG2HOFS) = static_cast<uint16_t>(camera::cameraOffset.x & 0x3FF);
    korri::reg16(hw::reg::BG2VOFS) = static_cast<uint16_t>(camera::cameraOffset.y & 0x3FF);
}

// The shift rounds down for negative offsets too: pixel -1 lies in tile -1, so no column is
// skipped at zero.
types::Vec2i windowTopLeft() { return {camera::cameraOffset.x >> 3, camera::cameraOffset.y >> 3}; }

void sysUpdate(System*) { update(); }
void sysDraw(System*) { draw(); }
void sysSuspend(System*) { resetStream(); }
void sysResume(System*) {
    copyPalette();
    clearTile0();
    // Relies on the empty stream left by sysSuspend; loading over old counts would leave tiles
    // that are never freed.
    populate();
    korri::reg16(hw::reg::BG2CNT) = kBg2Cnt;
}
void sysClose(System* sys) {
    // Every streamed slot is given back, so nothing stays counted once the
    // engine is gone; the background itself stays as it is.
    resetStream();
    sys->procs = nullptr;
    tileEngineSys = nullptr;
}
const char* getName() { return "tileEngineSys"; }
constexpr SystemProcs tileEngineSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = getName,
};

}  // namespace

uint16_t& screenEntry(int64_t c, int64_t r) {
    const int64_t cc = c & (kRingSize - 1);
    const int64_t rr = r & (kRingSize - 1);
    // The map is four blocks of 32 x 32, two across: ring column 40, row 33 is block 3, entry 1 *
    // 32 + 8 = 40.
    const int64_t block = cc / 32 + 2 * (rr / 32);
    return korriGetSeMem()[block * kScreenBlockEntries + (rr % 32) * 32 + cc % 32];
}

void resetStream() { state.stream = {}; }

uint16_t loadTile(uint16_t n) {
    // Numbers below startTid name fixed tiles outside the streamed range; they are neither moved
    // nor counted, here or in freeTile.
    if (n < startTid) return n;
    const int64_t k = n - startTid;
    if (k >= kTileTableSize) {
        if (!gLoggedOutOfTable) korri::logf("Tile engine: tile %d is beyond the tile table, drawn blank.", n);
        gLoggedOutOfTable = true;
        return 0;
    }
    // Already in video memory: one more screen entry shares the slot. With startTid 1, tile 41 is
    // table index 40, and if that sits in slot 7 the answer is 8.
    if (romToVram[k] != kNone) {
        const uint16_t s = romToVram[k];
        ++vramRefCount[s];
        return static_cast<uint16_t>(startTid + s);
    }
    // The slot's tile number must fit the screen entry's 10-bit field.
    if (freeHead == kFreeEnd || startTid + freeHead >= kSlotCount) {
        if (!gLoggedExhausted) korri::log("Tile engine: out of video-memory tiles, drawn blank.");
        gLoggedExhausted = true;
        return 0;
    }
    const auto s = static_cast<uint16_t>(freeHead);
    // While a slot is free, its reference count field holds the next free slot instead. The link
    // must be read before the count is set to 1 below.
    freeHead = vramRefCount[s];
    romToVram[k] = s;
    vramToRom[s] = static_cast<uint16_t>(k);
    vramRefCount[s] = 1;
    utils::copyTile(korriGetTileMem() + kTileBytes * (startTid + s), tiles + kTileBytes * k);
    return static_cast<uint16_t>(startTid + s);
}

uint16_t loadSe(int64_t x, int64_t y) {
    // The masks make the map repeat in both directions: in a map 128 wide, column 130 reads column
    // 2.
    const uint32_t cell = map[((y & yMask) << xShift) + (x & xMask)];
    const uint16_t tile = loadTile(static_cast<uint16_t>(cell & 0xFFFF));
    // The cell's top six bits, flips and palette bank, are kept while the tile number is replaced
    // by the one in video memory.
    return static_cast<uint16_t>((tile & 0x3FF) | ((cell >> 16) & 0xFC00));
}

void freeTile(uint16_t n) {
    if (n < startTid) return;
    const int64_t s = n - startTid;
    if (vramToRom[s] == kNone) return;  // never handed out (a tile drawn blank, or a stale entry)
    // Other screen entries still show this tile, so only the count drops.
    if (vramRefCount[s] >= 2) {
        --vramRefCount[s];
        return;
    }
    // From here the field is a free-list link again, so it takes the old head before the head
    // moves.
    vramRefCount[s] = static_cast<uint16_t>(freeHead);
    freeHead = s;
    // Uses vramToRom[s] to find the table index, so it has to come before that is cleared.
    romToVram[vramToRom[s]] = kNone;
    vramToRom[s] = kNone;
}

void populate() {
    const types::Vec2i tl = windowTopLeft();
    for (int64_t r = tl.y; r < tl.y + kWindowRows; ++r)
        for (int64_t c = tl.x; c < tl.x + kWindowColumns; ++c) screenEntry(c, r) = loadSe(c, r);
    setScroll();
    // draw measures its next move from here, so this must match the window just loaded.
    oldTileScroll = tl;
}

void redraw() {
    // Forgets all slots at once instead of freeing cell by cell; every entry of the window is then
    // loaded anew.
    resetStream();
    populate();
}

void update() {
    const types::Vec2i o = oldTileScroll;
    const types::Vec2i n = windowTopLeft();
    // Five columns (15) or seven rows (14) are still streamed; six columns (18) or eight rows (16)
    // rebuild the window.
    if (3 * std::llabs(int64_t{o.x} - n.x) + 2 * std::llabs(int64_t{o.y} - n.y) > 15) redraw();
}

void draw() {
    setScroll();
    const types::Vec2i o = oldTileScroll;
    const types::Vec2i n = windowTopLeft();
    // Moving right from column 10 to 12, columns 10 and 11 leave and the two just past the old
    // right edge enter. The column passes work on the old rows, as the ring still holds those.
    for (int64_t c = o.x; c < n.x; ++c)
        for (int64_t r = o.y; r < o.y + kWindowRows; ++r) swapEntry(c, r, c + kWindowColumns, r);
    // Moving left runs from the old right edge inwards; at most one of the two column loops does
    // anything.
    for (int64_t c = int64_t{o.x} + kWindowColumns - 1; c >= int64_t{n.x} + kWindowColumns; --c)
        for (int64_t r = o.y; r < o.y + kWindowRows; ++r) swapEntry(c, r, c - kWindowColumns, r);
    // The columns have already moved, so the row passes use the new ones; the old ones would free
    // entries that are no longer there.
    for (int64_t r = o.y; r < n.y; ++r)
        for (int64_t c = n.x; c < n.x + kWindowColumns; ++c) swapEntry(c, r, c, r + kWindowRows);
    for (int64_t r = int64_t{o.y} + kWindowRows - 1; r >= int64_t{n.y} + kWindowRows; --r)
        for (int64_t c = n.x; c < n.x + kWindowColumns; ++c) swapEntry(c, r, c, r - kWindowRows);
    oldTileScroll = n;
}

void open(int64_t width, int64_t height, const uint8_t* tileSet, const uint32_t* cellMap, const uint16_t* palette,
          int64_t paletteBytes, int64_t firstTid) {
    System* sys = newSystem<System>(&tileEngineSys_Procs);
    sys->order = 220;
    sys->flags = sfSuspendable | sfPausable;
    // The pointers are kept, not copied: tiles and map are read while streaming and the palette
    // again on resume, so the data must outlive the engine.
    tiles = tileSet;
    map = cellMap;
    pal = palette;
    palHalfwords = paletteBytes / 2;
    startTid = firstTid;
    // Masks and shift stand in for modulo and multiplication, so width and height must be powers
    // of two: 128 gives mask 127 and shift 7.
    xMask = width - 1;
    yMask = height - 1;
    xShift = std::countr_zero(static_cast<uint64_t>(width));
    gLoggedExhausted = gLoggedOutOfTable = false;
    resetStream();
    korri::reg16(hw::reg::BG2CNT) = kBg2Cnt;
    scenes::display |= kBg2On;
    copyPalette();
    clearTile0();
    // Entry 0 shows tile 0, which was just cleared, so the background is blank until the window is
    // filled.
    std::memset(korriGetSeMem(), 0, 4 * kScreenBlockEntries * sizeof(uint16_t));
    tileEngineSys = sys;
    addSystem(sys);
}

void open(int64_t levelId, int64_t firstTid) {
    const ::systems::levels::LevelData* level = ::systems::levels::levelList[levelId];
    // Level sizes count units of two cells: a width of 64 becomes 128, and the doubled sizes must
    // be powers of two.
    open(level->width * 2, level->height * 2, level->tiles, level->map, level->palette, level->paletteBytes, firstTid);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(300, drune_systems_tileengine, moduleInit)
WENDLE_MODULE_STATE(drune_systems_tileengine, state)

}  // namespace drune::systems::tileengine

void openTileEngineSys(int64_t width, int64_t height, const uint8_t* tiles, const uint32_t* map,
                       const uint16_t* palette, int64_t paletteBytes, int64_t startTid) {
    drune::systems::tileengine::open(width, height, tiles, map, palette, paletteBytes, startTid);
}
