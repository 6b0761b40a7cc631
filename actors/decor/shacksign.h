// The shack sign: a 128 x 64 wooden sign drawn as one 64 x 64 picture and
// its mirror image. It stands in front of a player whose feet are up on the
// shack and behind one walking below it.
//
// Spawn parameter: bit 0 the left half is mirrored too.
#pragma once

#include "systems/actors.h"

namespace actors::shacksign {

extern const systems::actors::ActorImpl ShackSignImpl;

// The priority the sign draws at now (1 in front, 2 behind the player).
int priorityOf(systems::actors::Actor* sign);

}  // namespace actors::shacksign
