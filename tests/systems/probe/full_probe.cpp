// A game module whose level has one entity more than the spawner holds: it
// opens the level as a level scene would while it starts (before the runner
// opens its window, so no display is needed), and the game must stop through
// the runner's panic service.
#include <cstdint>
#include <vector>

#include "abi/velmo_abi.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"
#include "systems/world.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace levels = systems::levels;

constexpr int kLevelId = 0;
constexpr int kEntities = systems::spawners::kMaxSpawners + 1;
constexpr int kCells = 32;

uint8_t gCells[kCells * kCells];
levels::SpawnInfo gEntities[kEntities];
levels::LevelData gLevel;

void makeLevel() {
    for (levels::SpawnInfo& e : gEntities)
        e = {.x = 64, .y = 64, .nearRect = {-156, -116, 284, 244}, .farRect = {-208, -168, 336, 296}, .kind = 3};
    gLevel.width = gLevel.height = kCells;
    gLevel.cells = gCells;
    gLevel.spawns = gEntities;
    gLevel.spawnCount = kEntities;
    levels::levelList[kLevelId] = &gLevel;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    korri::modules::runAll();
    makeLevel();
    openWorldSys(kLevelId, false);
    openActorSys();
    openSpawnerSys(kLevelId);
}

PROBE_EXPORT void korriAppUpdate() {}

PROBE_EXPORT void korriAppHandleIrq(int32_t) {}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
