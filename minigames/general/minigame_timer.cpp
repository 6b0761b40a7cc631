/*
 * Turns a frame counter into two decimal digits beside a clock sprite. update moves the counter
 * one step toward zero and works out the digits, marking a digit dirty only when its value
 * changes. draw then gives dirty digits their new frame and clears the flag, so sprite frames
 * change there and not in update.
 */
#include "minigames/general/minigame_timer.h"

#include <algorithm>

#include "korri/graphics/gfxnames.h"

namespace minigames::general::minigame_timer {

namespace {

namespace og = drune::systems::onegraphic;

constexpr int64_t kTenSeconds = 600, kLastTens = 539, kSecond = 60;

void show(TimerDigit& d, int64_t value) {
    if (d.value != value) d.dirty = true;
    d.value = value;
}

}  // namespace

void initMinigameTimer(int32_t x, int32_t y, MinigameTimer* timer) {
    // The old sprites are destroyed before the struct is cleared, because clearing overwrites the
    // state that destroy works on.
    destroy(timer);
    *timer = {};
    og::setUp(&timer->clock, korri::graphics::gfxMinigameClock, x, y, 0);
    og::setUp(&timer->digits[0].sprite, korri::graphics::gfxMinigameDigits, x, y + 4, 0);
    og::setUp(&timer->digits[1].sprite, korri::graphics::gfxMinigameDigits, x + 10, y + 4, 0);
    // A first value of 0 equals the default, so show would not flag it; the digits start dirty to
    // get their first frame.
    for (TimerDigit& d : timer->digits) d.dirty = true;
}

void setTimerCounter(MinigameTimer* timer, int64_t frames) { timer->counter = frames; }

void update(MinigameTimer* timer) {
    if (timer->counter < 0) {
        ++timer->counter;
        show(timer->digits[0], 0);
        show(timer->digits[1], 0);
        return;
    }
    int64_t left = std::max<int64_t>(timer->counter - 1, 0);
    timer->counter = left;
    // A remainder of 540 or more rounds up to the next ten.
    int64_t tens = 0;
    // With 1139 left, one pass leaves 539, and nine steps of 60 give 19. With 1140, two passes
    // leave -60, so it reads 20. Above 5939 the tens would pass 9.
    while (left > kLastTens) {
        left -= kTenSeconds;
        ++tens;
    }
    int64_t ones = 0;
    while (left > 0) {
        left -= kSecond;
        ++ones;
    }
    show(timer->digits[0], tens);
    show(timer->digits[1], ones);
}

void draw(MinigameTimer* timer) {
    og::draw(&timer->clock);
    for (TimerDigit& d : timer->digits) {
        if (d.dirty) {
            og::setFrame(&d.sprite, static_cast<uint32_t>(d.value));
            d.dirty = false;
        }
        og::draw(&d.sprite);
    }
}

bool isFinished(const MinigameTimer* timer) { return timer->counter == 0; }

void destroy(MinigameTimer* timer) {
    og::destroy(&timer->clock);
    for (TimerDigit& d : timer->digits) og::destroy(&d.sprite);
}

}  // namespace minigames::general::minigame_timer
