// The homing missile of the bears' fights: after an optional delay it flies
// at two pixels a frame, turning towards the player by at most its turn rate
// each frame, and blows up (as the grenade does) on a wall or on the player.
// It may start inside a wall and flies out of it first. Off the screen, a
// pointer at the screen's edge shows where it is.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::homingmissile {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl HomingMissileImpl;

inline constexpr uint16_t kTurnRate = 325;  // of 0x10000 a turn, each frame

// A missile with its body's top-left at `position` (24.8) heading at
// `angle` (0 right, 0x4000 down); it waits `delay` (counted by its update
// and by its draw) before it moves. Nil when the actor pool is full.
Actor* fire(Vec2f position, uint16_t angle, int64_t delay, uint16_t turnRate = kTurnRate);
// Blows it up where it is.
void explode(Actor* missile);

// The heading a missile at `angle` takes this frame towards `target`.
uint16_t turnTowards(uint16_t angle, uint16_t target, uint16_t rate);

// What tests read.
struct View {
    uint16_t angle;
    int64_t delay;
    bool inWall;
    int32_t velX, velY;
};
View view(Actor* missile);

}  // namespace actors::homingmissile
