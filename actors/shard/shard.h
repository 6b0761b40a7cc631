// Shards, the game's currency, and the six actor kinds that carry them
// through the world: level shards (small and big), shards dropped by
// defeated creatures and broken rocks (single, big, and clusters of two), and
// the shards that fly between the player and a character during a payment.
//
// The balance lives in the save record and changes only through
// collectShard and spendShard, which also show the shard counter. Which
// level shards and creature drops are used up is remembered per planet: the
// memory is numbered afresh when the player reaches another planet, so what
// was taken comes back after a visit elsewhere.
#pragma once

#include <array>
#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/leveldata.h"

namespace actors::shard {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::levels::SpawnInfo;

extern const ActorImpl ShardImpl;           // entity kind 38, value 1
extern const ActorImpl BigShardImpl;        // entity kind 214, value 5
extern const ActorImpl DroppedShardImpl;    // from creatures' drops, value 1
extern const ActorImpl DroppedBigShardImpl; // from shard boxes
extern const ActorImpl ShardClusterImpl;    // two shards flying apart
extern const ActorImpl DepositedShardImpl;  // a payment's flying shard

inline constexpr int kShardMemoryBits = 1024;
inline constexpr int kLevelCount = 67;
inline constexpr int kPlanetCount = 20;
inline constexpr uint16_t kUnnumbered = 0xFFFF;

constexpr std::array<uint16_t, kLevelCount> unnumberedLevels() {
    std::array<uint16_t, kLevelCount> a{};
    a.fill(kUnnumbered);
    return a;
}

// The per-planet memory of used-up entities.
struct State {
    uint8_t shardsCollected[kShardMemoryBits / 8] = {};  // bit per shard index
    uint8_t storedShardsCollected[kShardMemoryBits / 8] = {};  // for two-player checkpoints
    std::array<uint16_t, kLevelCount> firstShardIndexes = unnumberedLevels();  // per level id
    uint16_t planetShardCounts[kPlanetCount] = {};  // indexes used by the planet's levels so far
    uint8_t currentPlanet = 0;
    const systems::levels::LevelData* currentLevelData = nullptr;
    int64_t firstShardIndex = 0;  // of the open level's first entity record
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& shardsCollected = state.shardsCollected;
inline constexpr auto& storedShardsCollected = state.storedShardsCollected;
inline constexpr auto& firstShardIndexes = state.firstShardIndexes;

void moduleInit();

// ---- the memory

// Numbers the level's entities when the counter opens for it: the first
// level of a planet not numbered since the player arrived there takes the
// next indexes of the planet; another planet forgets everything.
void numberShardIndexes(int32_t levelId);
// The open level's first shard index plus the record's place in its table.
int64_t getShardIndex(const SpawnInfo* info);
// Whether the index is marked used up; the set has bits 0..1023 only, an
// index outside them is never marked (and never taken for marked).
bool isShardIndexCollected(int64_t index);
void setShardIndexCollected(int64_t index);
// Forgets the memory (new game, continue, mission start, debug saves).
void forgetShards();

// ---- the balance

// Adds to the balance, then shows the counter with the shard for `frames`.
void collectShard(int64_t amount, int64_t frames);
// Takes from the balance (never below 0), then shows the counter likewise.
void spendShard(int64_t amount, int64_t frames);
// One of the three shard sounds at a random pitch.
void playShardSound();

// ---- drops

// Positions and velocities packed 24.8.
using DropProc = void (*)(Vec2f position, Vec2f velocity);
void drop4Shards(Vec2f position, Vec2f velocity);      // larger creatures
void drop3Shards(Vec2f position, Vec2f velocity);      // smaller creatures
void dropShardPair(Vec2f position, Vec2f velocity);    // drillable rocks
void dropShardQuad(Vec2f position, Vec2f velocity);
void drop3ShardsFast(Vec2f position, Vec2f velocity);  // the robot

// A defeated creature drops its shards once per planet visit: `index` is its
// entity's shard index (0 without an entity record, -1 to skip the memory);
// the shards fly off with half the speed of whatever hit it.
void tryDropShards(Vec2f position, const systems::actors::HitInfo& hit, int64_t index, DropProc drop);
// Every dropped shard and cluster flies to the player at once.
void allShardsStopBouncing();

// ---- payments and scripts

// A script step: shards fly from `actor` to the player (toPlayer) or from the
// player to it, at most 25 of them; the rest changes hands at once when the
// last has arrived. Returns then.
void Actor_Payment(Actor* actor, uint64_t amount, bool toPlayer);
// A level shard shows white for 10 frames.
void flashWhite(Actor* shard);

// ---- creating one (tests and scripts)

// A big shard worth `value` made at p (24.8) flying off at v, bouncing for
// `bounceTime` frames before it homes; none when the pool is full.
Actor* createBigShard(Vec2f p, Vec2f v, int64_t value, int64_t bounceTime);
// A cluster of two shards made at p, each flying off at its own velocity
// and worth `valuePerShard`; none when the pool is full.
Actor* createShardCluster(Vec2f p, Vec2f v0, Vec2f v1, int64_t valuePerShard, int64_t bounceTime);
// A dropped shard with its body's top-left at `topLeft` (24.8), flying at
// `velocity` and bouncing for `flightTime` frames before it homes in on the
// player; nil when the pool is full.
Actor* createDroppedShard(Vec2f topLeft, Vec2f velocity, int64_t flightTime);

// A deposited shard flying from `start` to `end` (24.8 points) with a value.
Actor* createDepositedShard(Vec2f start, Vec2f end, int64_t value, bool toPlayer);

}  // namespace actors::shard

// Two-player checkpoints keep a copy of the memory.
void storeShardIndexesMultiplayer();
