// The fish card: after a catch it slides in from the left with the fish's
// picture, its name and its prize (the kind's plain value; a first catch's
// bonus shows on the banner only), and slides out when the catch closes.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_card {

inline constexpr int32_t kHideX = -204 * 256, kHideY = 129 * 256, kShownX = 4 * 256;
inline constexpr int32_t kGoneX = -200 * 256;  // hiding ends left of this: the card (200 wide) is gone

// Hidden at its hiding place, its body and edge tiles loaded, the labels set up.
void init(FishCard* card);
// The hooked fish's name, prize and picture, and the card palette from hidden.
void show(FishCard* card);
void hide(FishCard* card);
void update(FishCard* card);
void draw(FishCard* card);
void destroy(FishCard* card);
void suspend(FishCard* card);
void resume(FishCard* card);

}  // namespace minigames::fishinggame::fishing_card
