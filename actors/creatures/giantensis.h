// The giant ensis: an ensis four times the size that one story level's
// script drops in. It stalks the player with heavy leaps that shake the
// screen and rumble the gamepad, shrugs off shots and blades, and falls
// only to the hyperbeam or a crushing blow (the drill wears it down); lured
// into liquid it sinks. While it lives the camera looks halfway between it
// and the player. Sunk or beaten, it hands over to the level's script. It
// watches the single player only.
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "drune/systems/rumbler.h"

namespace actors::giant_ensis {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl GiantEnsisImpl;
extern const creature::Kind kGiantEnsis;

enum GiantState : uint8_t {
    gsIdle = 0,
    gsArriving = 1,
    gsWalk = 2,
    gsHurt = 3,
    gsCrouch = 4,
    gsLeap = 5,
    gsSinking = 6,
    gsGone = 7,
};

inline constexpr int64_t kHealth = 300;
inline constexpr uint32_t kFlags = 0x146A34;
inline constexpr int64_t kSinkFrames = 171;
inline constexpr uint16_t kRewardPickup = 110;

struct GiantEnsis : creature::Creature {
    static constexpr const ActorImpl* kind = &GiantEnsisImpl;
    static constexpr const creature::Kind* shape = &kGiantEnsis;
    drune::systems::rumbler::Rumble* rumble = nullptr;
};

}  // namespace actors::giant_ensis
