// Stand-in actor kinds: one for every entity kind of the level data whose
// real kind is not built yet (generated from systems/spawnkinds.txt, named
// after the kind they stand for). A stand-in can be created and destroyed
// like any kind, is counted, and draws a small placeholder marker with its
// kind number at the entity, so a level shows where its entities are.
#pragma once

#include <cstdint>

#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::standins {

using systems::actors::Actor;
using systems::actors::ActorImpl;

inline constexpr int kKinds = 229;
// The marker is this big, centred on the entity.
inline constexpr int kMarkerWidth = 32;
inline constexpr int kMarkerHeight = 8;
// The body: a square this big, centred on the entity.
inline constexpr int kBodySize = 16;

// The shared procedures of every stand-in table; create is told the kind number.
// canSpawn by the role of the kind's entity procedure, as the built kinds
// do: a guard is asked (none: it spawns); a ship shows while its procedure
// sets the flag (preset false); a door-like kind spawns by the flag its
// procedure leaves, preset true (the temple door's false). Without a
// procedure each spawns.
bool canSpawnGuarded(const systems::levels::SpawnInfo* info);
bool canSpawnShip(const systems::levels::SpawnInfo* info);
bool canSpawnDoor(const systems::levels::SpawnInfo* info);
bool canSpawnTempleDoor(const systems::levels::SpawnInfo* info);
void create(Actor* actor, uint32_t param, uint16_t kind);
void destroy(Actor* actor);
void update(Actor* actor);
void draw(Actor* actor);
void suspend(Actor* actor);
void resume(Actor* actor);

// What a stand-in keeps in its actor.
struct Marker {
    int32_t tile = -1;  // first of its sprite tiles while it holds them
    int32_t bank = 0;
    uint16_t kind = 0;
    uint32_t param = 0;  // the create parameter it was given
};
// The marker of a stand-in actor (any stand-in kind).
const Marker& markerOf(const Actor* actor);
bool isStandin(const Actor* actor);

struct State {
    uint32_t created[kKinds] = {};    // by kind number
    uint32_t destroyed[kKinds] = {};
    bool operator==(const State&) const = default;
};
extern State state;

// Live stand-in actors of a kind (created and not yet destroyed).
inline int64_t live(int kind) { return int64_t{state.created[kind]} - state.destroyed[kind]; }

void moduleInit();

}  // namespace actors::standins
