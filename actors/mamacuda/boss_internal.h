// What the body and its actions share inside the family: the geometry of
// the body, the pilot's looks, and the per-frame step of the current action.
#pragma once

#include <cstdint>

#include "actors/mamacuda/mamacuda.h"

namespace actors::mamacuda::boss {

inline constexpr int32_t kPx = 256;

inline int32_t centreX(const Actor* a) { return a->body.x + a->body.w * 128; }
inline int32_t centreY(const Actor* a) { return a->body.y + a->body.h * 128; }
inline int32_t bottomOf(const Actor* a) { return a->body.y + a->body.h * kPx; }
inline bool facesLeft(const Mamacuda& m) { return m.words.attr1 & prop::kHFlip; }

// The pilot's idle look for the body's facing.
void pilotIdle(Actor* a, Mamacuda& m);
void startBodyAnim(Mamacuda& m, uint16_t anim);
uint16_t bodyAnim(const Mamacuda& m);
// The nose when it is there and can be told what to do.
Actor* noseOf(Mamacuda& m);
// Done when the nose has finished its state's work, or when there is no nose.
bool noseDone(Mamacuda& m);

// What one action step did.
struct Step {
    bool completed = false;
    bool movedX = false, movedY = false;
};
Step actionStep(Actor* a, Mamacuda& m);
// What follows a completed action in the body's state (the queued action,
// the pattern's next code, idling once beaten).
void completion(Actor* a, Mamacuda& m);

int16_t startingHealth(uint8_t style);

}  // namespace actors::mamacuda::boss
