// A boulder of the jungle's boulder chase (26 x 26, drawn 32 x 32), let go by
// the rubble dispensers at an earthquake's peak; levels do not place it. It
// slides out from behind the scenery, falls, and on a slope rolls down it,
// faster the steeper, spinning with its speed, shaking the camera and
// rumbling the nearer it is to a player. It hurts and pushes a player it
// touches, crushes one it lands on or rolls over on the ground, kills one
// it pins against a wall, and bursts into rocks when it lands on flat ground.
//
// Spawn parameter: bit 0 horizontal flip (the spin turns the other way).
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::boulder {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BoulderImpl;

enum BoulderState : int64_t { bsEmerging = 0, bsFalling = 1, bsRolling = 2 };
inline constexpr int64_t kEmergeTime = 40;
enum Sfx : uint16_t { sfxRoll = 55, sfxRollStart = 82, sfxBurst = 101 };

// What tests read of a boulder.
struct Rock {
    int64_t state, frame;
    int32_t velX, velY;
    bool wallHit;
};
Rock rockOf(Actor* boulder);

}  // namespace actors::boulder
