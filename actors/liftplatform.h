// The lift platform: a screen-wide lift floor that the gang fight sends up in
// steps. After a 30-frame delay it rises, accelerating to 1 px a frame, and
// stops exactly at its target with a shake and a thud. It carries the player
// and the actors that stand on platforms; it flattens the player and crushes
// actors against solid ceilings. It is never despawned.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::liftplatform {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl LiftPlatformImpl;

// Sends the lift up to body y `targetY` (24.8) after its start delay.
void moveToTarget(Actor* lift, int32_t targetY);
// From 10 px above the target to 50 px below it.
bool isNearTarget(Actor* lift);

// What tests read of a lift.
struct Run {
    int32_t velY;
    int32_t targetY;
    int64_t startDelay;
    bool moving;
};
Run runOf(Actor* lift);

}  // namespace actors::liftplatform
