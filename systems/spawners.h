// The spawner system: turns a level's entity records into actors while the
// camera is near them and removes them again when it has moved away.
//
// When a level opens, every entity that the kind table (systems/spawnkinds.h)
// gives a record gets one, in the order of the level's entity table; a
// record's index is its spawner id until the next level opens. From then on
// each frame visits at most 64 records: a record whose near rectangle holds
// the camera (or its image one world width or height away) makes its actor,
// an actor whose record is out of range and whose own centre is beyond the
// camera's far bounds is destroyed. A creature that dies writes a respawn
// delay into its record, which counts only while the camera is outside the
// entity's far rectangle.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace systems::spawners {

using actors::Actor;
using actors::ActorImpl;
using levels::SpawnInfo;

inline constexpr int kMaxSpawners = 384;
inline constexpr int kVisitsPerFrame = 64;
inline constexpr uint8_t kSystemOrder = 100;
// The far bounds: this far from the camera centre, in pixels.
inline constexpr int64_t kFarHalfWidth = 272;
inline constexpr int64_t kFarHalfHeight = 232;
// The default near rectangle of an entity: this far from it, in pixels.
inline constexpr int64_t kNearHalfWidth = 220;
inline constexpr int64_t kNearHalfHeight = 180;

// One tracked entity.
struct Spawner {
    // The live actor made from this record, or none. The actor's back-
    // reference points here, so destroying it (by anyone) clears this field.
    Actor* actor = nullptr;
    const SpawnInfo* spawnInfo = nullptr;
    const ActorImpl* impl = nullptr;  // the kind to create
    // Above 0 the record makes nothing (retired by other parts of the game).
    int64_t disabledCount = 0;
    // Frames the camera must spend away before the record spawns again, and
    // the frames counted so far. Writers set both together.
    uint16_t respawnDelay = 0;
    uint16_t respawnCounter = 0;
    bool operator==(const Spawner&) const = default;
};

struct State {
    Spawner spawners[kMaxSpawners] = {};
    int64_t count = 0;
    drune::systems::System* spawnerSys = nullptr;
    bool spawnersHalted = false;  // set by scripts that forbid outside actors
    int64_t startAt = 0;          // the first record the next pass visits
    // The camera's far bounds of the last pass, pixels.
    int64_t leftFar = 0;
    int64_t rightFar = 0;
    int64_t topFar = 0;
    int64_t bottomFar = 0;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& spawners = state.spawners;
inline constexpr auto& spawnerSys = state.spawnerSys;
inline constexpr auto& spawnersHalted = state.spawnersHalted;

// Builds the records of a level (the open step of openSpawnerSys): clears
// the halt, drops the previous records without touching actors, and hands
// every entity to the kind table.
void opened(int32_t levelId);
// Appends a record; the 385th ends the program through the panic service.
Spawner* createSpawner(const SpawnInfo* info, const ActorImpl* impl);
// The entity's near rectangle is exactly its position +-220 x +-180.
bool hasDefaultNearRect(const SpawnInfo* info);
// One pass of the frame's visits (nothing while halted).
void pass();
// Runs passes from record 0 until every record has been visited once.
void fullUpdate();
// Creates the record's actor at the entity plus the offset (pixels), unless
// the kind's canSpawn refuses (remembered as delay 1) or the pool is full.
void doSpawn(Spawner* spawner, drune::types::Vec2i offset);
// Destroys the record's actor (which clears the record's actor field).
void doDespawn(Spawner* spawner);
// Takes a slot, places it at the entity plus the offset (pixels), creates
// and links the actor, the back-reference (when given) pointing at it first,
// as the kind's create reads it; none when full. Asks no canSpawn.
Actor* place(const SpawnInfo* info, const ActorImpl* impl, drune::types::Vec2i offset, Actor** backRef);

// The records of the open level.
inline int64_t spawnerCount() { return state.count; }

// The record whose actor field the actor's back-reference is (the spawner
// made it, or it took the record's place), or none.
Spawner* spawnerOf(const Actor* actor);
// The entity record of that spawner record, or none.
const SpawnInfo* spawnInfoOf(const Actor* actor);

void moduleInit();

}  // namespace systems::spawners

// Opens the spawner system for a level and builds its records.
void openSpawnerSys(int32_t levelId);
// Creates the entity's actor now, with no record: it exists for the whole
// visit. None when the pool is full.
systems::actors::Actor* spawnImmediately(const systems::levels::SpawnInfo* info,
                                         const systems::actors::ActorImpl* impl);
// The record with that spawner id, or none (with a log line) outside the
// records of the open level.
systems::spawners::Spawner* getSpawnerById(int64_t id);
int64_t spawner_getId(const systems::spawners::Spawner* spawner);
// Whether a pixel point (x, y) lies outside the far bounds of the last pass
// widened by the margin.
bool canDespawn(drune::types::Vec2i position, int64_t margin);
