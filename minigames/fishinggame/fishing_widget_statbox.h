// The species counter: the handheld menu's stat box sliding in from the
// right after a catch, "Species:" over kinds caught / 12, with the confirm
// key that closes the catch.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_widget_statbox {

inline constexpr int32_t kShownX = 223 * 256, kHiddenX = 330 * 256, kY = 145 * 256;

// Hidden off the right edge, the caption and the count put.
void init(FishingStatBox* box);
void show(FishingStatBox* box);
void hide(FishingStatBox* box);
// The count from the save's caught kinds: "caught/12" (in Arabic the two
// numbers swap around the separator).
void refreshCount(FishingStatBox* box);
void update(FishingStatBox* box);
void draw(FishingStatBox* box);
void destroy(FishingStatBox* box);
void suspend(FishingStatBox* box);
void resume(FishingStatBox* box);

}  // namespace minigames::fishinggame::fishing_widget_statbox
