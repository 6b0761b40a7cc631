// The good / bad indicator: a 32 x 32 sprite that plays a short good or bad
// animation and then shows nothing.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems/onegraphic.h"

namespace minigames::general::minigame_indicator {

struct MinigameIndicator {
    drune::systems::onegraphic::Sprite sprite;
    drune::anims::AnimState anim{};
    bool operator==(const MinigameIndicator&) const = default;
};

// The animations (seven frames of graphic 667 each, not looping).
extern const drune::anims::AnimData goodAnim;
extern const drune::anims::AnimData badAnim;

void initIndicator(int32_t x, int32_t y, MinigameIndicator* indicator);
void indicateGood(MinigameIndicator* indicator);
void indicateBad(MinigameIndicator* indicator);
void update(MinigameIndicator* indicator);
// True while an animation is showing.
bool showing(const MinigameIndicator* indicator);
void draw(MinigameIndicator* indicator);
void destroy(MinigameIndicator* indicator);

}  // namespace minigames::general::minigame_indicator
