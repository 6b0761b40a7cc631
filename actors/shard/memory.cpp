// The shard module's shared part: the per-planet memory of used-up entities,
// the balance, the shard sound and the drop of a defeated creature.
#include <algorithm>
#include <cstring>

#include "actors/shard/counter.h"
#include "actors/shard/checkpointmemory.h"
#include "actors/shard/shard.h"
#include "actors/shard/shard_internal.h"
#include "drune/audio/sounds.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/leveldata.h"

namespace actors::shard {

// shard.h binds shardsCollected and two other names to members of this object, so they see the
// fresh values when moduleInit assigns over it.
constinit State state;

namespace {

using detail::kShardSoundPitches;
using detail::kShardSounds;

// Also turns away the -1 that getShardIndex returns when there is no record.
bool inMemory(int64_t index) { return index >= 0 && index < kShardMemoryBits; }

// A random draw's entry of a table of n: ((r & 0x7FFF) x n) >> 15.
int pick(int n) { return korri::utils::randomBelow(n); }

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(555, actors_shard, moduleInit)
WENDLE_MODULE_STATE(actors_shard, state)

void numberShardIndexes(int32_t levelId) {
    if (levelId < 0 || levelId >= kLevelCount) return;
    const systems::levels::LevelData* level = systems::levels::levelList[levelId];
    state.currentLevelData = level;
    const uint8_t planet = systems::levels::levelPlanets[levelId];
    // Indexes are unique only within one planet, so the marks go together with the numbering; old
    // marks would otherwise hide entities of the new planet.
    if (planet != state.currentPlanet) {
        std::memset(state.shardsCollected, 0, sizeof state.shardsCollected);
        state.firstShardIndexes = unnumberedLevels();
        std::fill(std::begin(state.planetShardCounts), std::end(state.planetShardCounts), 0);
        state.currentPlanet = planet;
    }
    uint16_t& first = state.firstShardIndexes[levelId];
    // Levels get blocks in the order of their first visit: after a level with 40 entities takes 0
    // to 39, the next starts at 40. A level seen before keeps its block, so its marks still fit.
    if (first == kUnnumbered && planet < kPlanetCount) {
        first = state.planetShardCounts[planet];
        const int64_t entities = level ? level->spawnCount : 0;
        state.planetShardCounts[planet] = static_cast<uint16_t>(state.planetShardCounts[planet] + entities);
    }
    state.firstShardIndex = first;
}

int64_t getShardIndex(const SpawnInfo* info) {
    const systems::levels::LevelData* level = state.currentLevelData;
    if (!info || !level || !level->spawns) return -1;
    // The record must lie in the open level's own table, as its place comes from pointer
    // subtraction: the third record of a level starting at 40 has index 42.
    return (info - level->spawns) + state.firstShardIndex;
}

bool isShardIndexCollected(int64_t index) {
    return inMemory(index) && savedata::testBit(state.shardsCollected, static_cast<unsigned>(index));
}

void setShardIndexCollected(int64_t index) {
    if (inMemory(index)) savedata::setBit(state.shardsCollected, static_cast<unsigned>(index));
}

// The marks and counts stay until numberShardIndexes meets a planet other than 0.
void forgetShards() {
    state.currentPlanet = 0;
    state.firstShardIndexes = unnumberedLevels();
}

void collectShard(int64_t amount, int64_t frames) {
    // A negative amount counts as 0, since the cast would turn it into a huge one.
    savedata::incShards(static_cast<uint32_t>(std::max<int64_t>(amount, 0)));
    counterBalanceChanged(frames);
}

void spendShard(int64_t amount, int64_t frames) {
    savedata::decShards(static_cast<uint32_t>(std::clamp<int64_t>(amount, 0, UINT32_MAX)));
    counterBalanceChanged(frames);
}

void playShardSound() {
    const drune::audio::Sfx sound = kShardSounds[pick(3)];
    drune::audio::playSound(sound, kShardSoundPitches[pick(7)], 256, 128);
}

void tryDropShards(Vec2f position, const systems::actors::HitInfo& hit, int64_t index, DropProc drop) {
    if (index != -1) {
        if (isShardIndexCollected(index)) return;
        // Marked before the drop, so a second call with this index drops nothing.
        setShardIndexCollected(index);
    }
    Vec2f v = {0, -512};
    if (hit.source) {
        // Bullets and rideable kinds keep their velocity in the first two
        // words of their own fields.
        int32_t sourceVel[2];
        std::memcpy(sourceVel, hit.source->data, sizeof sourceVel);
        v.x = sourceVel[0] / 2;
        v.y = sourceVel[1] / 2;
        // A source moving down passes on twice its speed, not half: 300 becomes 150, then 600. A
        // level shot at 800 gives 400 across and the default 512 upwards.
        if (sourceVel[1] > 1) v.y *= 4;
        if (v.y == 0) v.y = -512;
    }
    if (drop) drop(position, v);
}

}  // namespace actors::shard

void storeShardIndexesMultiplayer() {
    std::memcpy(actors::shard::state.storedShardsCollected, actors::shard::state.shardsCollected,
                sizeof actors::shard::state.storedShardsCollected);
}

// Marks made since the last store are lost unless both sets got them, as with level shards;
// creature drops mark only the live set.
void loadShardIndexesMultiplayer() {
    std::memcpy(actors::shard::state.shardsCollected, actors::shard::state.storedShardsCollected,
                sizeof actors::shard::state.shardsCollected);
}
