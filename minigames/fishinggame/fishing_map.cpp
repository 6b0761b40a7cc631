/*
 * Turns the basin picture's screen map into one flat cell map and opens the tile engine on it. The
 * conversion runs once, on the first call of cellMap, and later calls share the result.
 */
#include "minigames/fishinggame/fishing_map.h"

#include <array>

#include "drune/systems/tileengine.h"
#include "korri/backgrounds/bgdata.h"

namespace minigames::fishinggame::fishing_map {

namespace {

namespace bg = korri::backgrounds;

using Cells = std::array<uint32_t, kWidth * kHeight>;

// The picture's map holds 16-bit entries in 32 x 32 screen blocks, row by
// row of blocks; a cell keeps the entry's flips and bank in bits 26..31.
Cells build() {
    Cells cells{};
    const bg::BgData& pic = bg::staticBgData[kBasinPicture];
    const uint16_t* map = korriBgMapData[kBasinPicture];
    const int64_t blocksAcross = pic.width / 32;
    for (int64_t y = 0; y < kHeight; ++y)
        for (int64_t x = 0; x < kWidth; ++x) {
            // With a picture 64 tiles wide, cell (40, 33) lies in block 3, entry 3 * 1024 + 32 + 8
            // = 3112.
            const int64_t block = (y / 32) * blocksAcross + x / 32;
            const uint16_t se = map[block * 1024 + (y % 32) * 32 + x % 32];
            // Counted from the picture's first tile; that tile and anything below it become clear
            // cells.
            const int64_t tile = (se & 0x3FF) - pic.firstTile;
            cells[y * kWidth + x] = tile <= 0 ? 0u
                                              : static_cast<uint32_t>(kFirstTile + tile) |
                                                    static_cast<uint32_t>(se & 0xFC00) << 16;
        }
    return cells;
}

}  // namespace

const uint32_t* cellMap() {
    // A static local, so the pointer stays valid after the call returns.
    static const Cells cells = build();
    return cells.data();
}

const uint8_t* tileSet() { return reinterpret_cast<const uint8_t*>(korriBgImgData[kBasinPicture]); }

const uint16_t* palette() { return korriBgPalData[kBasinPicture]; }

int64_t paletteBytes() { return bg::staticBgData[kBasinPicture].paletteLength * 2; }

void openFishingMap() {
    // The engine must know the map before populate can fill the layer.
    drune::systems::tileengine::open(kWidth, kHeight, tileSet(), cellMap(), palette(), paletteBytes(), kFirstTile);
    drune::systems::tileengine::populate();
}

}  // namespace minigames::fishinggame::fishing_map
