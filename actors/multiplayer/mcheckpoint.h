// The two-player checkpoint: a pad either player lights by touching it. It
// saves the two-player checkpoint: the two level points where the players
// come back after dying, their abilities, the switches, the level's
// collected table and the altars' state. A pad that holds the current
// checkpoint shows lit when the level is entered again.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::multiplayer::mcheckpoint {

using systems::actors::Actor;

extern const systems::actors::ActorImpl MCheckpointImpl;

struct MCheckpoint {
    static constexpr const systems::actors::ActorImpl* kind = &MCheckpointImpl;
    prop::SpriteWords sprite{};
    prop::AnimState anim{};
    bool activated = false;
    uint32_t points[2] = {};  // level points of player 0 and player 1
};

// Lights it (sound 36) and saves the checkpoint at its two level points.
// (The entity's procedure is its guard, which the spawner asks.)
void activate(Actor* pad);

}  // namespace actors::multiplayer::mcheckpoint
