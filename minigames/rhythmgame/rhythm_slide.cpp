/*
 * Steps a slide by one frame per update, from either side of home on the way in and toward a
 * positive far limit on the way out.
 */
#include "minigames/rhythmgame/rhythm_slide.h"

#include <algorithm>

namespace minigames::rhythmgame::rhythm_slide {

namespace {
constexpr int32_t kBrake = 128, kMinSpeed = 256, kPush = 256, kMaxSpeed = 2560;
}  // namespace

void slideIn(Slide* s, int32_t from, int32_t speed) {
    s->offset = from;
    s->speed = speed;
    s->state = slIn;
}

void slideOut(Slide* s) {
    s->offset = 0;
    s->speed = 0;
    s->state = slOut;
}

void update(Slide* s, const SlideLimits& limits) {
    if (s->state == slIn) {
        // The floor of 256 keeps the slide moving until it reaches 0. With the threshold at 25600,
        // speed 2560 first drops to 2432 there.
        if (s->offset <= limits.threshold) s->speed = std::max(s->speed - kBrake, kMinSpeed);
        if (s->offset > 0)
            s->offset = std::max(s->offset - s->speed, 0);
        else if (s->offset < 0)
            s->offset = std::min(s->offset + s->speed, 0);
        if (s->offset == 0) s->state = slNone;
    } else if (s->state == slOut) {
        // Speeds up before moving, so the first offsets are 256, 768 and 1536.
        s->speed = std::min(s->speed + kPush, kMaxSpeed);
        s->offset = std::min(s->offset + s->speed, limits.farOffset);
        if (s->offset >= limits.farOffset) s->state = slNone;
    }
}

}  // namespace minigames::rhythmgame::rhythm_slide
