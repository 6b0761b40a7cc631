/*
 * Fills the background palette buffer, then 4-bit tile memory, then one 32 by 32 map, and last
 * points background 1 at that map. Tile t from 1 to 8 is solid colour t, so palette slots, tile
 * numbers and map entries must change together.
 */
#include "tests/systems/overlay/probe/landscape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "abi/velmo_abi.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"

namespace probe {
namespace {

constexpr uint32_t kBg1Block = 30;

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

}  // namespace

// A sky in four bands over rolling grass and earth, on background 1.
void drawLandscape() {
    uint16_t* pal = korri::kit::pal_manager::colorBuf;
    const uint16_t colours[8] = {rgb(120, 176, 232), rgb(136, 192, 240), rgb(160, 208, 248), rgb(184, 224, 248),
                                 rgb(96, 176, 72),   rgb(64, 136, 56),   rgb(128, 88, 56),  rgb(104, 72, 48)};
    for (int i = 0; i < 8; ++i) pal[1 + i] = colours[i];
    pal[0] = colours[0];
    uint8_t* tiles = korriGetTileMem();
    for (int t = 0; t < 8; ++t) std::memset(tiles + 32 * (1 + t), (1 + t) * 0x11, 32);
    // Tile 9: grass over earth; tile 10: earth with a darker fleck.
    for (int y = 0; y < 8; ++y) {
        const uint8_t c = y < 3 ? 0x55 : y < 4 ? 0x66 : 0x77;
        std::memset(tiles + 32 * 9 + 4 * y, c, 4);
        // Each byte holds two pixels, so 0x78 on row 5 alternates colours 8 and 7 across the tile.
        std::memset(tiles + 32 * 10 + 4 * y, y == 5 ? 0x78 : 0x77, 4);
    }
    uint16_t* map = korriGetSeMem() + kBg1Block * 0x400;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Repeats every 12 columns: x % 12 of 0 to 2 or 9 to 11 gives row 14, and 3 to 8 gives
            // row 15.
            const int ground = 14 + (x % 12 < 6 ? x % 6 / 3 : 1 - x % 6 / 3);
            uint16_t tile = static_cast<uint16_t>(1 + std::min(y / 4, 3));
            if (y == ground) tile = 9;
            if (y > ground) tile = 10;
            map[y * 32 + x] = tile;
        }
    korriMem()->reg16(hw::reg::BG1CNT) = static_cast<uint16_t>(kBg1Block << 8 | 1);
}

}  // namespace probe
