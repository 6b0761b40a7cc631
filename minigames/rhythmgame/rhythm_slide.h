// How the woofer and the choir slide onto the stage and off it when the song
// changes mode: an offset (24.8 pixels) added to their place, eased in from
// far away and accelerated back out.
#pragma once

#include <cstdint>

namespace minigames::rhythmgame::rhythm_slide {

enum SlideState : uint8_t { slNone = 0, slIn = 1, slOut = 2 };

struct Slide {
    int32_t offset = 0;  // 24.8
    int32_t speed = 0;   // 24.8 a frame
    uint8_t state = slNone;
    bool operator==(const Slide&) const = default;
};

// The horizontal slide's limits: within `threshold` of home it brakes; out
// goes as far as `farOffset`.
struct SlideLimits {
    int32_t threshold;
    int32_t farOffset;
};

void slideIn(Slide* s, int32_t from, int32_t speed);
void slideOut(Slide* s);
void update(Slide* s, const SlideLimits& limits);
inline bool transitionActive(const Slide& s) { return s.state != slNone; }

}  // namespace minigames::rhythmgame::rhythm_slide
