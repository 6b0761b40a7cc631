// The woofer on stage: a figure of several sprites that barks on the two
// keys of the woofer's part, flashes a burst on a good or a bad note, stands
// on a pedestal and slides on and off stage when the song changes mode.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "minigames/rhythmgame/rhythm_slide.h"
#include "drune/systems/onegraphic.h"

namespace minigames::rhythmgame::rhythm_deduver {

enum Action : uint8_t { acIdle = 0, acBarkA = 1, acBarkB = 2 };
enum Part : uint8_t { ptBody, ptLegs, ptTail, ptBarkALower, ptBarkBLower, ptBubble, ptSuccess, ptFailure, ptPedestal,
                      kPartCount };
enum Anim : uint8_t { anBody, anLegs, anTail, anBubble, anSuccess, anFailure, kAnimCount };

inline constexpr rhythm_slide::SlideLimits kSlideLimits = {25600, 30720};

struct RhythmDeduver {
    int32_t x = 0, y = 0;  // 24.8
    uint8_t action = acIdle;
    rhythm_slide::Slide slide;
    bool successShown = false, failureShown = false;
    drune::systems::onegraphic::Sprite parts[kPartCount];
    drune::anims::AnimState anims[kAnimCount] = {};
    bool operator==(const RhythmDeduver&) const = default;
};

// Takes the sprites; the body's bank gets the save's chosen player colours.
void initRhythmDeduver(int32_t x, int32_t y, RhythmDeduver* d);
void destroy(RhythmDeduver* d);
void keyHitA(RhythmDeduver* d);
void keyHitB(RhythmDeduver* d);
void noteSuccess(RhythmDeduver* d);
void noteFailure(RhythmDeduver* d);
void transitionIn(RhythmDeduver* d);
void transitionOut(RhythmDeduver* d);
void update(RhythmDeduver* d);
void draw(RhythmDeduver* d);
inline bool transitionActive(const RhythmDeduver* d) { return rhythm_slide::transitionActive(d->slide); }

}  // namespace minigames::rhythmgame::rhythm_deduver
