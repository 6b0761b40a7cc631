// The timer widget: a three-digit seconds counter (000 to 999) in three
// 16 x 16 digit sprites 10 pixels apart. It counts frames itself, 60 to a
// second, or is set to a time given in frames. Its owner embeds the record.
#pragma once

#include <cstdint>

#include "korri/kit/oam.h"

namespace scenes::pda::widget_timer {

struct TimerDigit {
    uint8_t dirty;  // the digit's image is copied into its tiles at the next draw
    int64_t value;  // 0..9
    OBJ_ATTR obj;   // 16 x 16; tile and bank in the third word
};

struct Timer {
    uint8_t alive;             // the digits hold tiles and a palette user
    int32_t x, y;              // pixels, the first digit's top-left corner
    uint16_t frames;           // of the current second, 0..59
    uint16_t seconds;          // 0..999
    TimerDigit digits[3];      // hundreds, tens, units
};

inline constexpr uint16_t kMaxSeconds = 999;
inline constexpr int32_t kDigitSpacing = 10;

// Clears the record and sets it up at (x, y) showing 000.
void initTimerWidget(int32_t x, int32_t y, Timer* timer);
void initTimerDigit(TimerDigit* digit);
// Sets the time in frames: whole seconds (at most 999) and the frames of the
// current second. A negative time shows 000.
void setTime(Timer* timer, int64_t frames);
void setTime(Timer* timer, uint16_t frames);
// One frame of counting; the display holds at 999.
void update(Timer* timer);
// Brings the digits in line with the seconds; only changed ones are marked.
void redraw(Timer* timer);
void draw(Timer* timer);
// Gives the tiles and palette users back (nothing when not alive).
void destroy(Timer* timer);

}  // namespace scenes::pda::widget_timer
