/*
 * Moves the microphone by integrating a speed into an offset from its home position, both in 24.8,
 * while a separate shake amplitude fades on its own. transitionIn and transitionOut only load
 * starting values; update does the motion and falls back to slNone when it is over. draw adds
 * offset and jitter to the home position and never changes either.
 */
#include "minigames/rhythmgame/rhythm_mic.h"

#include <algorithm>
#include <cstdlib>

#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"

namespace minigames::rhythmgame::rhythm_mic {

namespace {

namespace og = drune::systems::onegraphic;
namespace gfx = korri::graphics;

constexpr int32_t kAboveScreen = -23040;  // 90 pixels
constexpr int32_t kDropSpeed = 2560, kRiseSpeed = 1792, kFall = 1792, kFallStep = 128;
constexpr int32_t kBounce = -512, kBounceStep = 512, kSettle = 256, kLeave = -2560, kLeaveStep = 256;
constexpr uint16_t kGraphics[kMicPartCount] = {gfx::gfxRhythmMicHead, gfx::gfxRhythmMicRight, gfx::gfxRhythmMicLeft,
                                               gfx::gfxRhythmMicMount, gfx::gfxRhythmMicCable};

// Stops exactly at the target instead of stepping past it: from -256 toward -512 by 512 gives
// -512, not -768.
int32_t toward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

void show(og::Sprite& s, int32_t x, int32_t y) {
    s.x = x;
    s.y = y;
    og::draw(&s);
}

}  // namespace

// An amplitude of 1024 gives a = 4 and a draw from 0 to 8, hence -4 to 4. Anything from 0 to 255
// gives 0.
int32_t jitter(int32_t amplitude) {
    const int32_t a = amplitude >> 8;
    return korri::utils::randomBelow(2 * a + 1) - a;
}

void initRhythmMic(int32_t x, int32_t y, RhythmMic* mic) {
    destroy(mic);
    *mic = {};
    mic->x = x * 256;
    mic->y = y * 256;
    for (int p = 0; p < kMicPartCount; ++p) og::setUp(&mic->parts[p], kGraphics[p], 0, 0, 1);
}

void destroy(RhythmMic* mic) {
    for (og::Sprite& s : mic->parts) og::destroy(&s);
}

void transitionIn(RhythmMic* mic) {
    // Cancels the home height, so the drop starts at the same screen height for any y: a home of
    // 40 pixels gives -23040 - 10240 = -33280.
    mic->offsetY = kAboveScreen - mic->y;
    mic->offsetX = 0;
    mic->speedX = 0;
    mic->speedY = kDropSpeed;
    mic->state = rhythm_slide::slIn;
}

void transitionOut(RhythmMic* mic) {
    mic->offsetX = mic->offsetY = 0;
    // Positive speed points down, so the microphone dips before it leaves. Speeds of 1536, 1280
    // and so on down to 256 add up to 5376, a dip of 21 pixels.
    mic->speedY = kRiseSpeed;
    mic->state = rhythm_slide::slOut;
}

void setScreenShake(RhythmMic* mic, int32_t amplitude, int32_t decay) {
    mic->shakeAmplitude = amplitude;
    mic->shakeDecay = decay;
}

void update(RhythmMic* mic) {
    mic->shakeAmplitude = std::max(mic->shakeAmplitude - mic->shakeDecay, 0);
    if (mic->state == rhythm_slide::slIn) {
        // It drops, bounces and settles.
        mic->offsetX += mic->speedX;
        // Past home the speed is pulled back by 512 a frame: 1792, 1280, 768, 256, -256, then
        // -512. An offset of exactly 0 leaves the speed as it is.
        mic->offsetY += mic->speedY;
        if (mic->offsetY < 0)
            mic->speedY = toward(mic->speedY, kFall, kFallStep);
        else if (mic->offsetY > 0)
            mic->speedY = toward(mic->speedY, kBounce, kBounceStep);
        // Both must be small: a fast pass through home is not yet rest. The remainder, at most one
        // pixel, is snapped away.
        if (std::abs(mic->offsetY) <= kSettle && std::abs(mic->speedY) <= kSettle) {
            mic->offsetX = mic->offsetY = 0;
            mic->state = rhythm_slide::slNone;
        }
    } else if (mic->state == rhythm_slide::slOut) {
        mic->speedY = toward(mic->speedY, kLeave, kLeaveStep);
        mic->offsetX += mic->speedX;
        mic->offsetY += mic->speedY;
        // The offset is kept, so the microphone stays above the screen after the state clears.
        if (mic->offsetY <= kAboveScreen - mic->y) mic->state = rhythm_slide::slNone;
    }
}

void draw(RhythmMic* mic) {
    const int32_t jx = jitter(mic->shakeAmplitude), jy = jitter(mic->shakeAmplitude);
    const int32_t X = ((mic->x + mic->offsetX) >> 8) + jx, Y = ((mic->y + mic->offsetY) >> 8) + jy;
    show(mic->parts[mpHead], X - 21, Y + 33);
    show(mic->parts[mpRight], X + 35, Y + 11);
    show(mic->parts[mpLeft], X, Y + 8);
    show(mic->parts[mpMount], X + 16, Y);
    // Stacks cable pieces from the mount up past the top edge: Y = 20 draws them at 12, 4 and -4.
    // With Y at 0 or less none are drawn.
    for (int32_t y = Y - 8; y > -8; y -= 8) show(mic->parts[mpCable], X + 24, y);
}

}  // namespace minigames::rhythmgame::rhythm_mic
