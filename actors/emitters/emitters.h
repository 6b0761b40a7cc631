// Two invisible rectangles that make small effects:
// - the smoke spawner, which a script makes (and sizes): it releases smoke
//   puffs from its edges, ever more rarely, and is gone after 512 frames;
// - the spark emitter: it throws sparks out of its centre in bursts, and
//   with bit 2 of its parameter smoke puffs from anywhere in it too.
//   Spawn parameter: bits 0-10 width, bits 16-27 height (bit 2, inside the
//   width, is the puffs' bit: the level data size their emitters to match);
//   the entity point is the rectangle's centre.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::emitters {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl SmokeSpawnerImpl;
extern const ActorImpl SparkEmitterImpl;

inline constexpr int32_t kSmokeLifetime = 512;

// Frames the smoke spawner has left.
int32_t smokeLifetime(Actor* spawner);

}  // namespace actors::emitters
