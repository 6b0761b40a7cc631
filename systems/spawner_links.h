// What the spawner needs, when a level opens, of actor kinds and systems:
// the spawn hooks that prepare the world under an entity before any of the
// level's actors exist, and the altar systems that take the altar entities.
//
// Each procedure calls the kind's or the system's own.
#pragma once

#include <cstdint>

#include "systems/leveldata.h"

namespace systems::spawners {

struct Spawner;

namespace links {

using levels::SpawnInfo;

// Solid cells under a breakable block whose procedure allows it.
void prepareBreakableSpawn(const SpawnInfo* info, Spawner* spawner);
// Solid cells under a fixed laser emitter.
void prepareDeathRaySpawn(const SpawnInfo* info, Spawner* spawner);
// Solid cells under an obsidian block that may spawn.
void prepareObsidianSpawn(const SpawnInfo* info);
// Solid cells under a drillable rock, a hard rock or the boss's hard rock.
void prepareShardrockSpawn(const SpawnInfo* info);
void prepareHardrockSpawn(const SpawnInfo* info);
void prepareBossHardrockSpawn(const SpawnInfo* info);
// A slide block whose kind and path are sound (else logged, not made).
bool slideblockIsSound(const SpawnInfo* info);
// A worm nest whose polyline the level has (else logged, not made), and its
// two cell kinds beside it.
bool bollyNestIsSound(const SpawnInfo* info);
void prepareBollyNestSpawn(const SpawnInfo* info);
// The temple door's puzzle solution.
void prepareTotummyDoor(const SpawnInfo* info);
// An altar of an altar kind (0 gun, 1 shield, 2 jetpack); a wildcard altar
// takes the altar system's last wildcard kind (systems/altars.h).
void spawnAltar(const SpawnInfo* info, int altarKind, bool wildcard);
// A two-player altar.
void spawnMAltar(const SpawnInfo* info);


}  // namespace links
}  // namespace systems::spawners
