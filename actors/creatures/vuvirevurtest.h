// A stand-in of the axe thrower of the lift gang for looking at her
// pictures: her 64 x 64 body with her face laid over it, turning to face
// the player and playing one of her animations after another, chosen at
// random as each ends. It stands on the ground under gravity and can be shot
// down. No level places it; only tests make it (createImpl).
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::vuvirevurtest {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl VuvirevurTestImpl;

struct VuvirevurTest : creature::Creature {
    static constexpr const ActorImpl* kind = &VuvirevurTestImpl;
    prop::SpriteWords face{};  // 16 x 16, never mirrored
};

VuvirevurTest& dataOf(Actor* a);

}  // namespace actors::vuvirevurtest
