/*
 * Counts time in frames and shows the whole seconds as three digit sprites. setTime and update
 * change the numbers and call redraw, which marks the digits that differ; draw then copies just
 * those images before placing the sprites. Each digit holds its own tiles and its own use of the
 * shared palette, from initTimerWidget until destroy.
 */
#include "scenes/pda/widget_timer.h"

#include <cstdio>

#include "drune/objs.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "scenes/pda/sprite_parts.h"

namespace scenes::pda::widget_timer {

namespace {
namespace tiles = korri::kit::obj_tile_manager;
using korri::graphics::gfxTimerDigits;
constexpr int kDigitTiles = 4;
constexpr int kFramesPerSecond = 60;
}  // namespace

// Clearing the record forgets any tiles it held, so a live digit must be given back before it is
// set up again.
void initTimerDigit(TimerDigit* digit) {
    *digit = {};
    digit->dirty = 1;
    digit->value = 0;
    const int bank = parts::acquirePal(gfxTimerDigits);
    digit->obj = parts::makeObj(parts::kSquare, 1, tiles::allocObjTiles(kDigitTiles, 2), bank, 0);
}

void initTimerWidget(int32_t x, int32_t y, Timer* timer) {
    *timer = {};
    timer->alive = 1;
    timer->x = x;
    timer->y = y;
    for (TimerDigit& d : timer->digits) initTimerDigit(&d);
}

void setTime(Timer* timer, int64_t frames) {
    if (frames < 0) frames = 0;  // no digit frame shows a minus sign
    const int64_t seconds = frames / kFramesPerSecond;
    // The limit is applied before narrowing to 16 bits, so a huge time cannot wrap to a small one.
    // For example, 3725 frames give 62 seconds and 5 frames.
    timer->seconds = static_cast<uint16_t>(seconds > kMaxSeconds ? kMaxSeconds : seconds);
    timer->frames = static_cast<uint16_t>(frames % kFramesPerSecond);
    redraw(timer);
}

// The cast selects the 64-bit overload; without it this function would call itself.
void setTime(Timer* timer, uint16_t frames) { setTime(timer, static_cast<int64_t>(frames)); }

void update(Timer* timer) {
    if (++timer->frames >= kFramesPerSecond) {
        timer->frames = 0;
        ++timer->seconds;
    }
    // At 999 the frame count keeps cycling, and each step to 1000 is pulled back here before
    // redraw sees it.
    if (timer->seconds > kMaxSeconds) timer->seconds = kMaxSeconds;
    redraw(timer);
}

// Needs seconds to be at most 999, so that the text has exactly three digits: 62 becomes "062" and
// the digits 0, 6 and 2.
void redraw(Timer* timer) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(timer->seconds));
    for (int i = 0; i < 3; ++i) {
        const int64_t value = text[i] - '0';
        TimerDigit& d = timer->digits[i];
        if (d.value != value) {
            d.value = value;
            d.dirty = 1;
        }
    }
}

void draw(Timer* timer) {
    for (int i = 0; i < 3; ++i) {
        TimerDigit& d = timer->digits[i];
        if (d.dirty) {
            parts::copyFrame(parts::tileOf(d.obj), gfxTimerDigits, static_cast<int>(d.value));
            d.dirty = 0;
        }
        const int32_t x = timer->x + kDigitSpacing * i;
        // The image copy comes before this test, so a digit outside the screen still has current
        // tiles when it returns.
        if (x < -16 || x > 319 || timer->y < -16 || timer->y > 179) continue;
        parts::put(d.obj, x, timer->y);
    }
}

void destroy(Timer* timer) {
    if (!timer->alive) return;
    timer->alive = 0;
    for (TimerDigit& d : timer->digits) {
        tiles::freeObjTiles(parts::tileOf(d.obj));
        // Released once per digit, matching the acquire in initTimerDigit.
        parts::releasePal(gfxTimerDigits);
    }
}

}  // namespace scenes::pda::widget_timer
