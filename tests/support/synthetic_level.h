// A synthetic level for the tile engine: 256 x 256 cells, a tile set whose
// every tile differs, a cell map drawing from 700 of them with flips and
// palette banks, sprinkled with fixed tiles below the streamed range.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace camtest {

constexpr int kMapSize = 256;  // cells per side
constexpr int kStartTid = 16;
constexpr int kTileSetSize = 1024;

inline uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352D;
    x ^= x >> 15;
    x *= 0x846CA68B;
    x ^= x >> 16;
    return x;
}

struct Level {
    std::vector<uint8_t> tiles = std::vector<uint8_t>(kTileSetSize * 32);
    std::vector<uint8_t> fixedTiles = std::vector<uint8_t>(kStartTid * 32);
    std::vector<uint32_t> map = std::vector<uint32_t>(kMapSize * kMapSize);
    std::array<uint16_t, 256> palette{};

    Level() {
        for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(hash(static_cast<uint32_t>(i) + 77));
        for (size_t i = 32; i < fixedTiles.size(); ++i) fixedTiles[i] = static_cast<uint8_t>(hash(static_cast<uint32_t>(i) + 5));
        for (uint32_t i = 0; i < map.size(); ++i) {
            const uint32_t h = hash(i);
            const uint32_t tile = (h & 15) == 0 ? (h >> 4) % kStartTid : kStartTid + (h >> 4) % 700;
            map[i] = tile | (hash(i ^ 0xABCD) & 0xFC000000u);
        }
        for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint16_t>(i * 97);
    }
    uint32_t& cell(int x, int y) { return map[static_cast<size_t>((y & 255) * kMapSize + (x & 255))]; }

    // The colour index a screen pixel must show: straight from the map.
    int expectedPixel(int64_t wx, int64_t wy) const {
        const uint32_t c = map[static_cast<size_t>(((wy >> 3) & 255) * kMapSize + ((wx >> 3) & 255))];
        const uint32_t tile = c & 0xFFFF;
        const uint8_t* data = tile < kStartTid ? &fixedTiles[tile * 32] : &tiles[(tile - kStartTid) * 32];
        return tilePixel(data, wx & 7, wy & 7, c >> 26 & 1, c >> 27 & 1, static_cast<int>(c >> 28));
    }
    static int tilePixel(const uint8_t* data, int64_t x, int64_t y, bool hflip, bool vflip, int bank) {
        if (hflip) x = 7 - x;
        if (vflip) y = 7 - y;
        const int nibble = data[y * 4 + x / 2] >> (x & 1 ? 4 : 0) & 15;
        return nibble == 0 ? 0 : bank * 16 + nibble;
    }
};

}  // namespace camtest
