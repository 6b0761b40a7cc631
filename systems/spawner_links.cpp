#include "systems/spawner_links.h"

#include "korri/modules.h"
#include "actors/bolly/bolly.h"
#include "actors/deathray.h"
#include "actors/mech/breakable.h"
#include "actors/obsidian/obsidian.h"
#include "actors/shardrock/shardrock.h"
#include "actors/slideblock/slideblock.h"
#include "actors/temple/totummydoor.h"
#include "systems/altars.h"

namespace systems::spawners::links {

namespace standin {
constinit State state;

void record(Hook hook, Call call) {
    ++state.calls[hook];
    state.last[hook] = call;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(391, systems_spawners_links_standin, moduleInit)
WENDLE_MODULE_STATE(systems_spawners_links_standin, state)
}  // namespace standin

using standin::record;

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
void spawnMAltar(const SpawnInfo* info) { record(standin::hkMAltar, {.info = info}); }

}  // namespace systems::spawners::links
