// The box that slides down after a catch; the fish flies out of the water
// into it and rests there while the card is up.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_display_box {

inline constexpr int32_t kX = 219 * 256, kShownY = 110 * 256, kHiddenY = 0;

// Hidden at the top, its tiles and palette taken; the image loads at the
// first draw.
void init(DisplayBox* box);
void show(DisplayBox* box);
void hide(DisplayBox* box);
void update(DisplayBox* box);
void draw(DisplayBox* box);
void destroy(DisplayBox* box);
inline void suspend(DisplayBox* box) { destroy(box); }
void resume(DisplayBox* box);

}  // namespace minigames::fishinggame::fishing_display_box
