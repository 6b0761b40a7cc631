// The repel box: an invisible rectangle no player may enter. Every frame a
// player whose body overlaps it is pushed straight out along the axis of
// smaller overlap (vertically on a tie), away from the box's centre; the
// push moves the body directly, without the world's collision and without
// touching the player's speed. The entity's procedure, when it has one,
// decides whether the box spawns.
//
// Spawn parameter: bits 0-10 width, 16-27 height (pixels, centred on the
// entity point).
#pragma once

#include "systems/actors.h"

namespace actors::repelbox {

extern const systems::actors::ActorImpl RepelBoxImpl;

}  // namespace actors::repelbox
