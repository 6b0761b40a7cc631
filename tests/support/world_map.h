// A small level for world tests: a cell map the test fills cell by cell,
// loaded into the live map as a level's stored cells.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "systems/leveldata.h"
#include "systems/world.h"

namespace worldtest {

namespace world = systems::world;

constexpr int32_t px(int64_t pixels) { return static_cast<int32_t>(pixels * 256); }

// A body given in whole pixels.
inline world::Body body(int64_t x, int64_t y, int32_t w, int32_t h) { return {px(x), px(y), w, h}; }

struct Map {
    std::vector<uint8_t> cells;
    systems::levels::LevelData level{};
    std::vector<systems::levels::Polypoint> linePoints;
    std::vector<systems::levels::Polyline> lines;

    Map(int64_t width, int64_t height) : cells(static_cast<size_t>(width * height)) {
        level.width = width;
        level.height = height;
        level.cells = cells.data();
    }
    Map& set(int64_t cx, int64_t cy, uint8_t kind) {
        cells[static_cast<size_t>(cy * level.width + cx)] = kind;
        return *this;
    }
    // Cells c0..c1 x r0..r1, inclusive.
    Map& fill(int64_t c0, int64_t r0, int64_t c1, int64_t r1, uint8_t kind) {
        for (int64_t y = r0; y <= r1; ++y)
            for (int64_t x = c0; x <= c1; ++x) set(x, y, kind);
        return *this;
    }
    // Gives the level one polyline through these points (polyline 0).
    Map& polyline(std::vector<systems::levels::Polypoint> points) {
        linePoints = std::move(points);
        lines = {{linePoints.data(), static_cast<int64_t>(linePoints.size())}};
        level.polylines = lines.data();
        level.polylineCount = 1;
        return *this;
    }
    // Makes these cells the live map and the current level.
    const Map& load() const {
        world::loadCells(&level);
        return *this;
    }
};

}  // namespace worldtest
