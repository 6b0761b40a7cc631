// The banner that drops in for a kind caught for the first time: "New
// species!" in cycling rainbow colours over a scrolling band, and the bonus
// the first catch pays. Showing it closes an open dialogue box.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_new_fish_banner {

inline constexpr int32_t kX = 160 * 256, kStartY = -62 * 256, kShownY = 8 * 256, kHiddenY = -68 * 256;
inline constexpr int32_t kGoneY = -55 * 256;  // hiding ends above this

// Hidden, on background `layer` (0), its picture, sprites and labels set up.
void init(NewFishBanner* banner, uint8_t layer);
// Drops in with the bonus (shards) on it.
void show(NewFishBanner* banner, int32_t bonus);
void hide(NewFishBanner* banner);
bool isHidden(const NewFishBanner* banner);
void update(NewFishBanner* banner);
void draw(NewFishBanner* banner);
void destroy(NewFishBanner* banner);
void suspend(NewFishBanner* banner);
void resume(NewFishBanner* banner);

}  // namespace minigames::fishinggame::fishing_new_fish_banner
