// "Nice catch!": drops from the top after catching a kind already known.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_nice_catch_label {

inline constexpr int32_t kShownY = 25 * 256, kHiddenY = -10 * 256, kDrawnFromY = -8 * 256;

void init(NiceCatchLabel* label);
void show(NiceCatchLabel* label);
void hide(NiceCatchLabel* label);
void update(NiceCatchLabel* label);
void draw(NiceCatchLabel* label);
void destroy(NiceCatchLabel* label);
inline void suspend(NiceCatchLabel* label) { destroy(label); }
void resume(NiceCatchLabel* label);

}  // namespace minigames::fishinggame::fishing_nice_catch_label
