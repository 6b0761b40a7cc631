// The minigames' countdown: a clock sprite with two digits showing the
// seconds left (60 frames a second). A negative count is a lead-in that
// counts up to 0 and shows 00.
#pragma once

#include <cstdint>

#include "drune/systems/onegraphic.h"

namespace minigames::general::minigame_timer {

struct TimerDigit {
    bool dirty = false;
    int64_t value = 0;  // 0..9
    drune::systems::onegraphic::Sprite sprite;
    bool operator==(const TimerDigit&) const = default;
};

struct MinigameTimer {
    int64_t counter = 0;  // frames left
    drune::systems::onegraphic::Sprite clock;
    TimerDigit digits[2];  // tens, ones
    bool operator==(const MinigameTimer&) const = default;
};

void initMinigameTimer(int32_t x, int32_t y, MinigameTimer* timer);
void setTimerCounter(MinigameTimer* timer, int64_t frames);
void update(MinigameTimer* timer);
void draw(MinigameTimer* timer);
// The count has reached 0 (a lead-in is not finished).
bool isFinished(const MinigameTimer* timer);
void destroy(MinigameTimer* timer);

}  // namespace minigames::general::minigame_timer
