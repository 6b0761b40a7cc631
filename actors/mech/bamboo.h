// The bamboo clump: 32 x 32 pixels of solid ground (the 2 x 2 cells under
// it) that the player's slash or the hyper beam cuts down, with flying
// pieces, a camera shake, a short freeze and a flash of the backdrop. About a
// second later it grows back, once nothing stands in its place. Shots and
// the drill only make it wobble. One slash cuts only the nearest clump it
// reaches.
//
// Spawn parameter: bit 0 horizontal flip, bit 1 vertical flip.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::bamboo {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BambooImpl;

enum ClumpState : int64_t { csStanding = 0, csBroken = 1, csGrowing = 2 };

// What tests read of a clump.
struct Clump {
    int64_t state, timer, breaker;
    uint16_t anim;
};
Clump clumpOf(Actor* clump);

}  // namespace actors::bamboo
