// The altar exit: while an ability is taken at an altar, the exit of its
// path glows; touching it gives the ability back (systems/altars.h).
#pragma once

#include "systems/actors.h"

namespace actors::altars {

extern const systems::actors::ActorImpl AltarExitImpl;

}  // namespace actors::altars
