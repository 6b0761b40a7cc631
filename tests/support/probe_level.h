// A flat walkable level a probe module builds for itself: width x height
// cells, the floor from `floorRow` down, a post every 256 px so the scrolling
// shows, three streamed tiles (ground top, ground, post) and five colours
// (the sky first), the entities a probe adds, installed under a level id in
// place of the game's level.
#pragma once

#include <cstdint>
#include <vector>

#include "systems/leveldata.h"

namespace probe {

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

inline systems::levels::SpawnRect around(int64_t x, int64_t y, int64_t w, int64_t h) {
    return {static_cast<int16_t>(x - w), static_cast<int16_t>(y - h), static_cast<int16_t>(x + w),
            static_cast<int16_t>(y + h)};
}

struct ProbeLevel {
    int64_t width, height;
    std::vector<uint8_t> cells;
    std::vector<uint32_t> map;
    uint8_t tiles[3 * 32] = {};
    uint16_t palette[16] = {};
    std::vector<systems::levels::SpawnInfo> entities;
    systems::levels::LevelData data{};

    // `firstTile`: the map entry of the ground top (the others follow it).
    ProbeLevel(int64_t w, int64_t h, int64_t floorRow, const uint16_t (&colours)[5], uint32_t firstTile = 0)
        : width(w), height(h), cells(w * h), map(w * h * 4) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                pixel(0, x, y, y < 2 ? 3 : ((x + y) % 4 ? 1 : 2));
                pixel(1, x, y, (x * 3 + y) % 5 ? 1 : 2);
                pixel(2, x, y, (x == 3 || x == 4) ? 4 : 0);
            }
        for (int i = 0; i < 5; ++i) palette[i] = colours[i];
        const int64_t mapWidth = w * 2;
        for (int64_t cy = floorRow; cy < h; ++cy)
            for (int64_t cx = 0; cx < w; ++cx) {
                cells[cy * w + cx] = 1;
                for (int i = 0; i < 4; ++i) {
                    const bool top = cy == floorRow && i < 2;
                    map[(cy * 2 + i / 2) * mapWidth + cx * 2 + i % 2] = firstTile + (top ? 0 : 1);
                }
            }
        for (int64_t x = 0; x < mapWidth; x += 32)
            for (int64_t y = floorRow * 2 - 8; y < floorRow * 2; ++y) map[y * mapWidth + x] = firstTile + 2;
        data.width = w;
        data.height = h;
        data.cells = cells.data();
        data.tiles = tiles;
        data.tileCount = 3;
        data.map = map.data();
        data.palette = palette;
        data.paletteBytes = sizeof palette;
    }
    // An entity; the camera within `nearHalfWidth` px of it (and 180 px
    // above or below) makes it.
    void add(int64_t x, int64_t y, uint16_t kind, uint32_t param = 0, int64_t nearHalfWidth = 220) {
        entities.push_back({.x = x, .y = y, .nearRect = around(x, y, nearHalfWidth, 180),
                            .farRect = around(x, y, 272, 232), .kind = kind, .zero = 0, .spawnParam = param,
                            .spawnProc = nullptr});
    }
    void install(int id) {
        data.spawns = entities.data();
        data.spawnCount = static_cast<int64_t>(entities.size());
        systems::levels::levelList[id] = &data;
    }

private:
    void pixel(int tile, int x, int y, int c) {
        uint8_t& b = tiles[tile * 32 + y * 4 + x / 2];
        b = static_cast<uint8_t>(x & 1 ? (b & 0x0F) | c << 4 : (b & 0xF0) | c);
    }
};

}  // namespace probe
