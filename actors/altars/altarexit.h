// The altar exit: while an ability is taken at an altar, the exit of its
// path glows; touching it gives the ability back (systems/altars.h).
//
// In two-player levels the exit is MAltarExit: while an item is taken it
// shows that item, and the nearest player whose item is taken gets it back
// by touching it, with a checkpoint beside the exit
// (actors/multiplayer/maltars.h).
#pragma once

#include "systems/actors.h"

namespace actors::altars {

extern const systems::actors::ActorImpl AltarExitImpl;
extern const systems::actors::ActorImpl MAltarExitImpl;

}  // namespace actors::altars
