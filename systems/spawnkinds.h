// The spawn kind table: which actor kind each entity kind of the level data
// (0..228) makes, and how the spawner treats the entity when a level opens:
// a spawner record (the common case), a record and a spawn hook run at once,
// an actor created at once for the whole visit, an altar handed to the altar
// systems, or nothing.
//
// The kinds' names come from systems/spawnkinds.txt.
#pragma once

#include <cstdint>

#include "systems/actor.h"
#include "systems/leveldata.h"

namespace systems::spawnkinds {

using actors::ActorImpl;
using levels::SpawnInfo;
using levels::SpawnKind;

inline constexpr int kKindCount = 229;
// Kinds that make nothing: the player start and two gaps.
inline constexpr SpawnKind kPlayerStart = 0;

// By kind: the actor kind made, none where the kind makes none of its own.
extern const ActorImpl* const kindImpls[kKindCount];
// By kind: the actor kind made instead in a level opened in two-player mode.
extern const ActorImpl* const twoPlayerKindImpls[kKindCount];

// The actor kind an entity of `kind` makes (none for kinds above 228).
const ActorImpl* implOf(SpawnKind kind, bool twoPlayer);

// Handles one entity of the level being opened, by its kind (the spawner's
// open step calls it for every entity in table order).
void addEntity(const SpawnInfo* info);

}  // namespace systems::spawnkinds
