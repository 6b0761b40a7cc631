// The temple's bells. A large bell (Bell) hangs from its pivot and swings as
// a damped pendulum in a light breeze; a charge shot rings it loudly, swings
// it hard and starts the bell's dialogue script, an ordinary shot glances off
// and starts its wrong-bullet script. Small bells (SmallBell) swing once
// whenever the temple song rings their bell (systems/totummybells.h).
//
// Spawn parameter: bits 2-5 the bell number (0..2); a larger number does not
// spawn.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::bell {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BellImpl;
extern const ActorImpl SmallBellImpl;

inline constexpr int32_t bellHeights[3] = {36, 48, 48};
inline constexpr int64_t bellHammerLimits[3] = {3000, 2000, 2000};
inline constexpr uint16_t kSwingTime = 50;

// Starts the bell's script for the hit it took, when no script runs; clears
// both hit flags when it does.
void tryToRunScript(Actor* bell);
// Forgets an ordinary bullet's hit that came while a script ran, so that it
// starts nothing afterwards.
void forgetBulletHit(Actor* bell);

// What tests read of a large bell.
struct Swing {
    int64_t angle, hammerAngle;
    int32_t angularVelocity;
    uint32_t phase;
    bool swinging;
    uint16_t swingTimer;
    bool hitByBullet, hitByChargeShot;
};
Swing swingOf(Actor* bell);
// A small bell's animation and entry.
struct Chime {
    uint16_t anim;
    int64_t entry;
};
Chime chimeOf(Actor* smallBell);

}  // namespace actors::bell
