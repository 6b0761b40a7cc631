// Yamo on the rock beside the pier, playing her game.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_yamo {

// Her sprite's top-left at `position` (24.8).
void init(FishingYamo* y, Vec2f position);
void update(FishingYamo* y);
void draw(FishingYamo* y);
void destroy(FishingYamo* y);
inline void suspend(FishingYamo* y) { destroy(y); }
void resume(FishingYamo* y);

}  // namespace minigames::fishinggame::fishing_yamo
