// The arcade cabinet of the space shooter: its screen plays the game's
// attract loop; a player standing near takes its talk arrow, and the
// interact key starts the cabinet's script, which leads into the shooter.
//
// Spawn parameter: bit 0 mirrored.
#pragma once

#include "systems/actors.h"

namespace actors::dozidozivocab {

extern const systems::actors::ActorImpl DozidOzivocabImpl;

}  // namespace actors::dozidozivocab
