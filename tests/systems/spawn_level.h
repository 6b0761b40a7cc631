// A synthetic level for spawner tests: an empty cell map of a chosen size
// and an entity table the test fills, installed as a level of levelList and
// opened as a level scene opens it (world, actors, spawner). The camera is
// placed by writing its centre, as the spawner reads it.
#pragma once

#include <cstdint>
#include <vector>

#include "drune/systems/camera.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace spawntest {

namespace levels = systems::levels;
namespace spawners = systems::spawners;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using levels::SpawnInfo;
using levels::SpawnRect;

constexpr int32_t px(int64_t pixels) { return static_cast<int32_t>(pixels * 256); }

inline SpawnRect around(int64_t x, int64_t y, int64_t halfWidth, int64_t halfHeight) {
    return {static_cast<int16_t>(x - halfWidth), static_cast<int16_t>(y - halfHeight),
            static_cast<int16_t>(x + halfWidth), static_cast<int16_t>(y + halfHeight)};
}

// An entity with the default rectangles (near +-220 x +-180, far +-272 x +-232).
inline SpawnInfo entity(int64_t x, int64_t y, uint16_t kind, uint32_t param = 0) {
    return {.x = x, .y = y, .nearRect = around(x, y, 220, 180), .farRect = around(x, y, 272, 232), .kind = kind,
            .zero = 0, .spawnParam = param, .spawnProc = nullptr};
}

struct SpawnLevel {
    static constexpr int32_t kId = 3;
    std::vector<uint8_t> cells;
    std::vector<SpawnInfo> entities;
    levels::LevelData level{};

    // Width and height in cells (powers of two).
    SpawnLevel(int64_t width, int64_t height) : cells(static_cast<size_t>(width * height)) {
        level.width = width;
        level.height = height;
        level.cells = cells.data();
    }
    SpawnInfo& add(const SpawnInfo& info) { return entities.emplace_back(info); }
    // Installs the level and opens the world, the actor pool and the spawner.
    void open(bool twoPlayer = false) {
        level.spawns = entities.data();
        level.spawnCount = static_cast<int64_t>(entities.size());
        levels::levelList[kId] = &level;
        openWorldSys(kId, twoPlayer);
        openActorSys();
        openSpawnerSys(kId);
    }
    ~SpawnLevel() { levels::levelList[kId] = nullptr; }
};

inline void cameraAt(int32_t x, int32_t y) { drune::systems::camera::cameraCenter = {x, y}; }

inline spawners::Spawner& record(int64_t id) { return spawners::state.spawners[id]; }

}  // namespace spawntest
