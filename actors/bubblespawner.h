// An invisible rectangle in water that lets a bubble rise from a random point
// inside it every 8 frames, through the bubble system (which it opens).
// Parameter bits 0-10: its width, bits 16-27: its height, in pixels, centred
// on the entity point.
#pragma once

#include "systems/actors.h"

namespace actors::bubblespawner {

extern const systems::actors::ActorImpl BubbleSpawnerImpl;

}  // namespace actors::bubblespawner
