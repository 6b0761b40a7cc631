// Probes of the world around the player's body that more than one of its
// per-frame routines make.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/cellflags.h"

namespace systems::player {

// Flags of the solid parts of the cells in pixel row `row` under the body's
// span, the cell hitboxes taken at the body centre's column.
world::CellFlags rowFlags(int64_t row);
// The same under any body.
world::CellFlags rowFlags(const drune::types::Body& body, int64_t row);

}  // namespace systems::player
