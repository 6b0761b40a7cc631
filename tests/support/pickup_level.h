// Small levels for the shard and altar tests: width x height cells with a
// floor row, the entities a test gives, installed under a level id in place
// of the game's level (given back when it goes), and opened as a level
// scene opens the systems that matter here (world, actors, the shard
// counter, the spawner; the altars when asked).
#pragma once

#include <cstdint>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"
#include "systems/world.h"

void openShardSys(int32_t levelId);
void openAltarSys();
void openAnimtileSys(int64_t levelId);

namespace pickuptest {

namespace levels = systems::levels;
using levels::SpawnInfo;

constexpr int32_t px(int64_t pixels) { return static_cast<int32_t>(pixels * 256); }

inline levels::SpawnRect around(int64_t x, int64_t y, int64_t w, int64_t h) {
    return {static_cast<int16_t>(x - w), static_cast<int16_t>(y - h), static_cast<int16_t>(x + w),
            static_cast<int16_t>(y + h)};
}
inline SpawnInfo entity(int64_t x, int64_t y, uint16_t kind, uint32_t param = 0,
                        levels::EntityProc proc = nullptr) {
    return {.x = x, .y = y, .nearRect = around(x, y, 220, 180), .farRect = around(x, y, 272, 232), .kind = kind,
            .zero = 0, .spawnParam = param, .spawnProc = proc};
}

struct TestLevel {
    int32_t id;
    int64_t width, height;
    std::vector<uint8_t> cells;
    std::vector<uint32_t> map;  // a blank map, tile set and palette for the tile engine
    std::vector<uint8_t> tiles = std::vector<uint8_t>(32);
    std::vector<uint16_t> palette = std::vector<uint16_t>(16);
    std::vector<SpawnInfo> entities;
    // The altar tiles: a static set of two one-tile frames (kind 1).
    std::vector<uint8_t> altarFrames = std::vector<uint8_t>(2 * 32);
    levels::AnimTilesetData altarSet{.kind = 1, .frames = nullptr, .frameCount = 2, .frameSize = 32};
    const levels::AnimTilesetData* animSets[1] = {&altarSet};
    levels::LevelData level{};
    const levels::LevelData* previous = nullptr;

    TestLevel(int32_t levelId, std::vector<SpawnInfo> list, int64_t w = 64, int64_t h = 32, int64_t floorRow = 20)
        : id(levelId), width(w), height(h), cells(static_cast<size_t>(w * h)), map(static_cast<size_t>(w * h * 4)),
          entities(std::move(list)) {
        for (int64_t x = 0; x < w; ++x) cells[static_cast<size_t>(floorRow * w + x)] = 1;
        level.width = w;
        level.height = h;
        level.cells = cells.data();
        level.tiles = tiles.data();
        level.tileCount = 1;
        level.map = map.data();
        level.palette = palette.data();
        level.paletteBytes = 32;
        altarSet.frames = altarFrames.data();
        level.animTilesets = animSets;
        level.animTilesetCount = 1;
        level.spawns = entities.data();
        level.spawnCount = static_cast<int64_t>(entities.size());
        previous = levels::levelList[id];
        levels::levelList[id] = &level;
    }
    ~TestLevel() { levels::levelList[id] = previous; }
    TestLevel(const TestLevel&) = delete;
    TestLevel& operator=(const TestLevel&) = delete;

    // Closes what an earlier level opened, then opens this one with the
    // camera at (cx, cy) and runs the spawner's full pass.
    void open(int32_t cx, int32_t cy, bool altars = false, bool twoPlayer = false) const {
        drune::systems::closeLocalSystems();
        openWorldSys(id, twoPlayer);
        if (altars) {
            openAnimtileSys(id);
            openAltarSys();
        }
        openActorSys();
        openShardSys(id);
        drune::systems::camera::cameraCenter = {cx, cy};
        drune::systems::camera::cameraOffset = {cx - 160, cy - 90};
        openSpawnerSys(id);
        systems::spawners::fullUpdate();
    }
};

}  // namespace pickuptest
