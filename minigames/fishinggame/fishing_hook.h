// The hook the player steers: it bobs at the rod tip, flies out in an arc
// when cast, sinks and is steered under water (direction keys, the pad's
// shoulder buttons), is held by a nibbling fish, dragged by a hooked one,
// snags junk, and is reeled back to the rod. A tug jerks it upward and
// strikes a nibbling fish.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_hook {

// The hook at rest at `position` (24.8), its two sprites set up.
void init(FishingHook* hook, Vec2f position);
// Entry actions, then the state stored.
void setState(FishingHook* hook, uint8_t state);
void update(FishingHook* hook);
void draw(FishingHook* hook);
// The tug key while the line is out.
void rodTug(FishingHook* hook);
// Junk `index` of the game's list touched the free hook.
void obstacleCollision(FishingHook* hook, int64_t index);
// An 8 x 8 px box around the hook (24.8 position, pixel size).
drune::types::Body getBody(const FishingHook* hook);
// Clamps the speed, moves, and keeps the hook inside the basin.
void applyVelocity(FishingHook* hook);
void destroy(FishingHook* hook);
inline void suspend(FishingHook* hook) { destroy(hook); }
void resume(FishingHook* hook);

}  // namespace minigames::fishinggame::fishing_hook
