// The zoo's flower: sways in its exhibit; a touch sets it off, and it snaps
// shut half a second later, stays shut a while and opens again. It never
// bites and never moves.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_flower {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooFlowerImpl;
extern const creature::Kind kZooFlower;

enum ZooFlowerState : uint8_t { zfOpen = 0, zfTouched = 2, zfShut = 3, zfReopening = 4 };

inline constexpr int kSpecies = 7;
inline constexpr int64_t kTouchedTime = 30;
inline constexpr int64_t kShutTime = 40;

struct ZooFlowerData : creature::Creature {
    static constexpr const ActorImpl* kind = &ZooFlowerImpl;
    static constexpr const creature::Kind* shape = &kZooFlower;
};

}  // namespace actors::zoo_flower
