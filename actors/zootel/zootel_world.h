// What the zoo's creatures share of the world: zoo-wall cells (kind 125)
// stop them but not the player, so they move with a mask of their own.
#pragma once

#include "drune/types.h"
#include "systems/world.h"

namespace actors::zootel_world {

// Solid cells and zoo walls.
inline constexpr systems::world::CellFlags kZooMask = 0x800001;

// A horizontal move through the live cells that zoo walls stop as well as
// solid cells. Answers the flags of the cells met (bit 0: blocked).
systems::world::CellFlags moveX_zoo(drune::types::Body& body, int32_t dx);

}  // namespace actors::zootel_world
