// The microphone hanging in front of the woofer on its cable: it drops in
// from above and bounces to rest, rises away again, and shakes when a note
// is judged.
#pragma once

#include <cstdint>

#include "minigames/rhythmgame/rhythm_slide.h"
#include "drune/systems/onegraphic.h"

namespace minigames::rhythmgame::rhythm_mic {

enum MicPart : uint8_t { mpHead, mpRight, mpLeft, mpMount, mpCable, kMicPartCount };

struct RhythmMic {
    int32_t x = 0, y = 0;              // 24.8
    int32_t offsetX = 0, offsetY = 0;  // 24.8
    int32_t speedX = 0, speedY = 0;    // 24.8 a frame
    uint8_t state = rhythm_slide::slNone;
    int32_t shakeAmplitude = 0, shakeDecay = 0;  // 24.8
    drune::systems::onegraphic::Sprite parts[kMicPartCount];
    bool operator==(const RhythmMic&) const = default;
};

void initRhythmMic(int32_t x, int32_t y, RhythmMic* mic);
void destroy(RhythmMic* mic);
void transitionIn(RhythmMic* mic);
void transitionOut(RhythmMic* mic);
void setScreenShake(RhythmMic* mic, int32_t amplitude, int32_t decay);
void update(RhythmMic* mic);
void draw(RhythmMic* mic);
inline bool transitionActive(const RhythmMic* mic) { return mic->state != rhythm_slide::slNone; }

// A shake's jitter of one axis, in whole pixels: a value from -a to a
// (a = amplitude >> 8) drawn from the shared generator.
int32_t jitter(int32_t amplitude);

}  // namespace minigames::rhythmgame::rhythm_mic
