// The rod flying off, spinning, when the angler is pulled into the water.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_failure_rod {

inline void init(FailureRod* rod) { *rod = {}; }
// Flies from `position` at `velocity` (24.8), spinning the way it flies.
void activate(FailureRod* rod, Vec2f position, Vec2f velocity);
void deactivate(FailureRod* rod);
void update(FailureRod* rod);
void draw(FailureRod* rod);
inline void destroy(FailureRod* rod) { deactivate(rod); }
// Tiles and palette are held only while it flies.
void suspend(FailureRod* rod);
void resume(FailureRod* rod);

}  // namespace minigames::fishinggame::fishing_failure_rod
