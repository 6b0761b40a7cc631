// The padlock hanging on a temple door that leads nowhere yet. A script
// knocks it off: it hangs on for a few frames, then tumbles away spinning
// under gravity. It goes with its door.
#pragma once

#include "systems/actors.h"

namespace actors::totummypadlock {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TotummyPadlockImpl;

// The padlock is knocked off: up and to the right, then it falls.
void detach(Actor* padlock);
// Its door is gone: the padlock removes itself in its next update.
void requestDestroy(Actor* padlock);

// What tests read of a padlock.
struct Padlock {
    int64_t detachStep;  // 0 hanging, 1..4 about to fall, 5 falling
    int32_t vx, vy;
    int64_t angle;
    int32_t pa, pb, pc, pd;
};
Padlock padlockOf(Actor* padlock);

}  // namespace actors::totummypadlock
