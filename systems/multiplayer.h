// Per-player accessors of two-player mode: the player's body and the actor
// it is interacting with.
//
// Stand-in until the two-player system lands: the bodies and interactors are
// whatever the player code (or a test) stores here.
#pragma once

#include "drune/types.h"
#include "systems/actor.h"

namespace systems::multiplayer {

extern drune::types::Body playerBodies[2];
extern systems::actors::Actor* playerInteractors[2];

drune::types::Body mplayerBody(int player);
systems::actors::Actor* mplayerInteractor(int player);

}  // namespace systems::multiplayer
