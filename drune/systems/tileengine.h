// The tile engine: shows a level map far larger than video memory on
// background 2 by streaming. The 41 × 24 cells around the camera live in a
// 64 × 64 screen map used as a ring; only the tiles those cells use are in
// video memory, loaded on first use and freed when the last cell that shows
// them scrolls out.
#pragma once

#include <array>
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

// Which tile set entries are in which video memory slots: nothing loaded,
// every slot on the free chain.
struct TileStream {
    std::array<uint16_t, kTileTableSize> romToVram = filled<kTileTableSize>(kNone);  // entry -> slot, kNone: not loaded
    std::array<uint16_t, kSlotCount> vramToRom = filled<kSlotCount>(kNone);          // slot -> entry, kNone: free
    std::array<uint16_t, kSlotCount> vramRefCount = freeChain();  // used: window entries showing it; free: next free
    int64_t freeHead = 0;
    bool operator==(const TileStream&) const = default;

private:
    template <size_t N>
    static constexpr std::array<uint16_t, N> filled(uint16_t v) {
        std::array<uint16_t, N> a{};
        a.fill(v);
        return a;
    }
    static constexpr std::array<uint16_t, kSlotCount> freeChain() {
        std::array<uint16_t, kSlotCount> a{};
        for (int s = 0; s < kSlotCount - 1; ++s) a[s] = static_cast<uint16_t>(s + 1);
        a[kSlotCount - 1] = kFreeEnd;
        return a;
    }
};

struct TileEngineState {
    System* tileEngineSys = nullptr;
    const uint8_t* tiles = nullptr;   // 32 bytes per tile; entry k is tile startTid + k
    const uint32_t* map = nullptr;    // TileMapCell: tile number (0..15), flips and bank (26..31)
    const uint16_t* pal = nullptr;
    int64_t palHalfwords = 0;
    int64_t xMask = 0;
    int64_t yMask = 0;
    int64_t xShift = 0;
    int64_t startTid = 0;
    TileStream stream;
    types::Vec2i oldTileScroll{};
    bool operator==(const TileEngineState&) const = default;
};
extern TileEngineState state;

inline constexpr auto& tileEngineSys = state.tileEngineSys;
inline constexpr auto& tiles = state.tiles;
inline constexpr auto& map = state.map;
inline constexpr auto& pal = state.pal;
inline constexpr auto& palHalfwords = state.palHalfwords;
inline constexpr auto& xMask = state.xMask;
inline constexpr auto& yMask = state.yMask;
inline constexpr auto& xShift = state.xShift;
inline constexpr auto& startTid = state.startTid;
inline constexpr auto& romToVram = state.stream.romToVram;
inline constexpr auto& vramToRom = state.stream.vramToRom;
inline constexpr auto& vramRefCount = state.stream.vramRefCount;
inline constexpr auto& freeHead = state.stream.freeHead;
inline constexpr auto& oldTileScroll = state.oldTileScroll;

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
