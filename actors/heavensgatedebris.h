// A large piece of a gate or door that flies off when a script breaks it:
// thrown with a velocity, it spins, falls, slows sideways and vanishes after
// 200 frames. It touches nothing. Scripts throw them in mirrored pairs (a
// left piece unflipped, a right piece flipped) through the two makers; the
// prison door's pieces wait 5 frames before they fly.
//
// The angle a piece starts at: 0 (upright), so a pair leaves the gate as it
// stood and turns from there.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::heavensgatedebris {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl HeavensGateDebrisImpl;

struct HeavensGateDebris {
    static constexpr const ActorImpl* kind = &HeavensGateDebrisImpl;
    int32_t vx = 0;  // 24.8 per frame
    int32_t vy = 0;
    prop::SpriteWords words = {};  // attr1's flip bit is the piece's flip
    int64_t life = 200;  // moving frames left
    int64_t delay = 0;   // frames to wait before moving
    uint16_t graphic = 0;
    uint16_t angle = 0;  // 0x10000 per turn
    int16_t spin = 500;
    uint8_t framePending = 1;
};

HeavensGateDebris& debrisOf(Actor* actor);

// Both take the 24.8 position and velocity packed as x | y << 32 and the
// flip; nil (and nothing made) when the actor pool is full.
Actor* createHeavensGateDebris(uint64_t position, uint64_t velocity, uint8_t flip);
Actor* createPrisonDoorDebris(uint64_t position, uint64_t velocity, uint8_t flip);

}  // namespace actors::heavensgatedebris
