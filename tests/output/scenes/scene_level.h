// A small level for level-scene tests: 32 x 16 cells with a floor, a blank
// map, a player start and one prop near it, and one static animated tile
// set (kind 2, two frames), installed under a level id in place of the
// game's level (given back when it goes).
#pragma once

#include <cstdint>
#include <vector>

#include "systems/leveldata.h"

namespace scenetest {

namespace levels = systems::levels;

// The prop of the level: a help point, which stands where it is put.
inline constexpr uint16_t kPropKind = 228;

struct SceneLevel {
    static constexpr int64_t kWidth = 32;
    static constexpr int64_t kHeight = 16;
    int32_t id;
    std::vector<uint8_t> cells = std::vector<uint8_t>(kWidth * kHeight);
    std::vector<uint32_t> map = std::vector<uint32_t>(kWidth * kHeight * 4);
    std::vector<uint8_t> tiles = std::vector<uint8_t>(32);
    std::vector<uint16_t> palette = std::vector<uint16_t>(16);
    std::vector<levels::SpawnInfo> entities;
    std::vector<uint8_t> animFrames = std::vector<uint8_t>(2 * 32);
    levels::AnimTilesetData animSet{.kind = 2, .frames = nullptr, .frameCount = 2, .frameSize = 32};
    const levels::AnimTilesetData* animSets[1] = {&animSet};
    levels::LevelData level{};
    const levels::LevelData* saved;  // the generated level it stands in for
    const levels::LevelData* previous = nullptr;

    static levels::SpawnRect around(int64_t x, int64_t y, int64_t w, int64_t h) {
        return {static_cast<int16_t>(x - w), static_cast<int16_t>(y - h), static_cast<int16_t>(x + w),
                static_cast<int16_t>(y + h)};
    }
    static levels::SpawnInfo entity(int64_t x, int64_t y, uint16_t kind) {
        return {.x = x, .y = y, .nearRect = around(x, y, 220, 180), .farRect = around(x, y, 272, 232), .kind = kind};
    }

    // The player start and the prop, then the extra entities.
    explicit SceneLevel(int32_t levelId, std::vector<levels::SpawnInfo> extra = {}) : id(levelId) {
        for (int64_t x = 0; x < kWidth; ++x) cells[static_cast<size_t>(12 * kWidth + x)] = 1;
        entities = {entity(100, 178, 0), entity(150, 176, kPropKind)};
        entities.insert(entities.end(), extra.begin(), extra.end());
        animSet.frames = animFrames.data();
        level.width = kWidth;
        level.height = kHeight;
        level.cells = cells.data();
        level.tiles = tiles.data();
        level.tileCount = 1;
        level.map = map.data();
        level.palette = palette.data();
        level.paletteBytes = 32;
        level.spawns = entities.data();
        level.spawnCount = static_cast<int64_t>(entities.size());
        level.animTilesets = animSets;
        level.animTilesetCount = 1;
        previous = levels::levelList[id];
        levels::levelList[id] = &level;
    }
    ~SceneLevel() { levels::levelList[id] = previous; }
    SceneLevel(const SceneLevel&) = delete;
    SceneLevel& operator=(const SceneLevel&) = delete;
};

}  // namespace scenetest
