// An invisible rectangle that runs its entity's procedure when the player
// shoots it: the passive form whenever one of the player's shots flies
// through it (every frame a shot is inside, never while a script runs), the
// shootable form once for every charge shot that hits it.
#pragma once

#include "systems/actors.h"

namespace actors::bullettrigger {

extern const systems::actors::ActorImpl BulletTriggerImpl;

}  // namespace actors::bullettrigger
