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
// Halts the lift where it is; its target stays.
void stop(Actor* lift);
// Climbs on to its target at once, at most `maxSpeed` (24.8 a frame).
void climbOn(Actor* lift, int32_t maxSpeed);
// The highest climbing speed (24.8 a frame; 256 unless changed).
void setMaxSpeed(Actor* lift, int32_t maxSpeed);
bool isMoving(Actor* lift);

// What tests read of a lift.
struct Run {
    int32_t velY;
    int32_t targetY;
    int64_t startDelay;
    bool moving;
    int32_t maxSpeed;
};
Run runOf(Actor* lift);

}  // namespace actors::liftplatform
