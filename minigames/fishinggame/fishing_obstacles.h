// The basin's floating junk: seven pieces drift at their depths; one that
// touches the free hook snags it and hangs above it until a few tugs shake
// it loose, after which it ignores the hook for 100 frames.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_obstacles {

inline constexpr int64_t kImmunityFrames = 100;

// A piece of a random kind drifting from `position` (24.8).
void initObstacle(Vec2f position, FishingObstacle* junk);
void setState(FishingObstacle* junk, uint8_t state);
// `index`: the piece's place in the game's list, which the hook keeps.
void update(FishingObstacle* junk, int64_t index);
void draw(FishingObstacle* junk);
// The kind's box around the drawn position: 24.8 position, pixel size.
drune::types::Body getBody(const FishingObstacle* junk);
// One tug while snagged: true once it has come loose.
bool shake(FishingObstacle* junk);
// Gives back the tiles and the palette when held (destroy, suspend); the
// next draw takes them again.
void destroy(FishingObstacle* junk);
inline void suspend(FishingObstacle* junk) { destroy(junk); }
inline void resume(FishingObstacle*) {}

}  // namespace minigames::fishinggame::fishing_obstacles
