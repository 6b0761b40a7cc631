/*
 * Forwards the spawn hooks that systems/spawnkinds.cpp runs while a level opens to the actor kinds
 * and altar systems that do the work, keeping no state and adding no checks. The actor headers are
 * included here and not in spawner_links.h, so the spawner side sees plain declarations alone.
 */
#include "systems/spawner_links.h"

#include "actors/bolly/bolly.h"
#include "actors/deathray.h"
#include "actors/mech/breakable.h"
#include "actors/multiplayer/maltars.h"
#include "actors/obsidian/obsidian.h"
#include "actors/shardrock/shardrock.h"
#include "actors/slideblock/slideblock.h"
#include "actors/temple/totummydoor.h"
#include "systems/altars.h"

namespace systems::spawners::links {

// The leading :: is needed: inside namespace systems a bare actors:: is looked up as
// systems::actors first. The unnamed second parameter is the new record, which this hook and the
// next accept but do not pass on.
void prepareBreakableSpawn(const SpawnInfo* info, Spawner*) { ::actors::breakable::prepareBreakableSpawn(info); }
void prepareDeathRaySpawn(const SpawnInfo* info, Spawner*) { ::actors::deathray::prepareDeathRaySpawn(info); }
void prepareObsidianSpawn(const SpawnInfo* info) { ::actors::obsidian::prepareObsidianSpawn(info); }
void prepareShardrockSpawn(const SpawnInfo* info) { ::actors::shardrock::prepareShardrockSpawn(info); }
void prepareHardrockSpawn(const SpawnInfo* info) { ::actors::shardrock::prepareHardrockSpawn(info); }
void prepareBossHardrockSpawn(const SpawnInfo* info) { ::actors::shardrock::prepareBossHardrockSpawn(info); }
bool slideblockIsSound(const SpawnInfo* info) { return ::actors::slideblock::spawnIsSound(info); }
bool bollyNestIsSound(const SpawnInfo* info) { return ::actors::bolly::bollyNestIsSound(info); }
void prepareBollyNestSpawn(const SpawnInfo* info) { ::actors::bolly::prepareBollyNestSpawn(info); }
void prepareTotummyDoor(const SpawnInfo* info) { ::actors::totummydoor::prepareTotummyDoor(info); }
void spawnAltar(const SpawnInfo* info, int altarKind, bool wildcard) {
    altars::spawnAltar(info, static_cast<uint32_t>(altarKind), wildcard);
}
void spawnMAltar(const SpawnInfo* info) { ::actors::multiplayer::maltars::spawnMAltar(info); }

}  // namespace systems::spawners::links
