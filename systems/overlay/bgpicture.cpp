/*
 * Puts stored background pictures onto the window layer: tiles, colours and map cells. Tiles go in
 * first, because the cell writer reads tile memory back to find blank cells, and it needs the same
 * base tile to renumber them. Unpacked maps share one buffer, so a map pointer from one call may
 * be overwritten by the next.
 */
#include "systems/overlay/bgpicture.h"

#include <algorithm>
#include <cstring>

#include "drune/lib/rluncompvram.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/kit/pal_manager.h"
#include "systems/overlay/overlaycommon.h"

namespace systems::overlay::bgpicture {

namespace {

namespace bgs = korri::backgrounds;

constexpr int kTileBytes = 32;
constexpr int kMapWidth = 32;

uint8_t* tileMem(int tile) { return overlaycommon::textTileBase() + tile * kTileBytes; }

uint16_t gMap[64 * 64];

}  // namespace

bool known(uint16_t bgId) { return bgId > 0 && bgId < bgs::staticBgCount && korriBgImgData[bgId]; }

int loadTiles(uint16_t bgId, int tile) {
    if (!known(bgId)) return 0;
    const bgs::BgData& bg = bgs::staticBgData[bgId];
    const uint32_t* data = korriBgImgData[bgId];
    if (bg.tileCompression) {
        drune::lib::rluncompvram::rlUncompVram(data, tileMem(tile));
        // The first word of packed data holds the unpacked byte count above its low 8 bits:
        // 0x00040030 gives 0x400 bytes, so 32 tiles.
        return static_cast<int>((data[0] >> 8) / kTileBytes);
    }
    std::memcpy(tileMem(tile), data, static_cast<size_t>(bg.tileLength) * 4);
    // tileLength counts 32-bit words, eight to a tile.
    return bg.tileLength / 8;
}

void loadPalette(uint16_t bgId, int bank) {
    if (!known(bgId) || !korriBgPalData[bgId]) return;
    const bgs::BgData& bg = bgs::staticBgData[bgId];
    std::memcpy(korri::kit::pal_manager::colorBuf + bank * 16, korriBgPalData[bgId],
                static_cast<size_t>(std::min<int>(bg.paletteLength, 16)) * 2);
}

// Does no id check of its own, so the caller must have tested known() first, as place does.
const uint16_t* mapOf(uint16_t bgId) {
    const bgs::BgData& bg = bgs::staticBgData[bgId];
    if (!bg.mapCompression) return korriBgMapData[bgId];
    drune::lib::rluncompvram::rlUncompVram(korriBgMapData[bgId], gMap);
    return gMap;
}

bool blankTile(int tile) {
    const uint8_t* t = tileMem(tile);
    return std::all_of(t, t + kTileBytes, [](uint8_t b) { return b == 0; });
}

void place(uint16_t bgId, int tile, uint16_t* map, int lastColumn, int firstRow, int bank, int rowLimit) {
    if (!known(bgId)) return;
    const bgs::BgData& bg = bgs::staticBgData[bgId];
    const uint16_t* cells = mapOf(bgId);
    const int left = lastColumn - (bg.width - 1);
    for (int y = 0; y < bg.height; ++y) {
        const int row = firstRow + y;
        if (row >= rowLimit) break;
        for (int x = 0; x < bg.width; ++x) {
            const int column = left + x;
            if (column < 0 || column >= kMapWidth) continue;
            const uint16_t cell = cells[y * bg.width + x];
            // Cell numbers count from the picture's own firstTile, so they are moved to the loaded
            // base: cell tile 517, firstTile 512 and base 100 give 105.
            const int t = (tile + (cell & 0x3FF) - bg.firstTile) & 0x3FF;
            if (blankTile(t)) continue;
            // Keeps the cell's two flip bits but replaces its stored palette bank.
            map[row * kMapWidth + column] = static_cast<uint16_t>(t | (cell & 0x0C00) | bank << 12);
        }
    }
}

}  // namespace systems::overlay::bgpicture
