#pragma once
// The read-only background picture table, generated at build time from the art
// under content/gfx. Ids by name: korri/backgrounds/bgnames.h (generated).
#include <cstddef>
#include <cstdint>

namespace korri::backgrounds {

// A rectangle of a picture that text is written into, in pixels, inclusive.
struct BgTextRegion {
    std::int16_t x1, y1, x2, y2;
};

// One background picture.
struct BgData {
    std::uint8_t kind;             // 0: 4-bit tiles; 1: 8-bit tiles (twice the room); 2: 8-bit tiles
                                   // and a byte a map cell, for the rotating layers
    std::uint8_t tileCompression;  // 0 raw, 1 run-length (BIOS format)
    std::uint8_t mapCompression;   // 0 raw, 1 run-length
    std::uint8_t regionCount;
    std::uint16_t tileLength;      // 32-bit words of korriBgImgData[id] as stored
    std::uint16_t mapLength;       // 32-bit words of korriBgMapData[id] as stored
    std::uint16_t paletteLength;   // colours of korriBgPalData[id]
    std::uint16_t paletteBank;     // background palette bank the colours go to
    std::uint16_t firstTile;       // tile index of the picture's first tile
    std::uint16_t width;           // tiles
    std::uint16_t height;          // tiles
    const BgTextRegion* regions;   // regionCount text regions
};

// Indexed by background asset id; staticBgCount records. Id 0 is no picture.
extern const BgData staticBgData[];
extern const std::size_t staticBgCount;

}  // namespace korri::backgrounds

// By asset id: tile data (words), screen map (16-bit entries in 32 x 32 screen
// blocks; or its run-length stream) and palette (15-bit BGR colours).
extern const std::uint32_t* const korriBgImgData[];
extern const std::uint16_t* const korriBgMapData[];
extern const std::uint16_t* const korriBgPalData[];
