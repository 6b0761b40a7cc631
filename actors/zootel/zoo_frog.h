// The zoo's frog: a large frog that rests facing the player, hops toward
// him on land, and swims in its pool, afloat at the surface with a gentle
// bob, paddling after him and leaping back onto the bank when he moves away
// along the shore. The part of it under the water line is cut from its
// sprite. It never hurts the player.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_frog {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooFrogImpl;

enum ZooFrogState : uint8_t {
    zfLanding = 0,
    zfResting = 1,
    zfHopping = 2,
    zfTurning = 3,
    zfTurned = 4,
    zfRidden = 5,  // under a full-size rider on land, which only a rideable one would have
};

enum ZooFrogWater : uint8_t {
    zwLand = 0,
    zwIn = 1,
    zwLeaving = 2,
};

inline constexpr int kSpecies = 16;
inline constexpr uint32_t kFlags = 0x300A20;
inline constexpr int32_t kLandHeight = 23, kWaterHeight = 4;
inline constexpr int64_t kNoWater = 999999;

struct ZooFrogData : creature::Creature {
    uint8_t hopsLeft = 2;         // short pauses left before a long one
    uint8_t water = zwLand;
    int64_t waterLine = kNoWater;  // pixels: just above the first water edge under it
    bool mountPending = false;
    int64_t rideTop = 0;           // pixels, as the last update began
};

ZooFrogData& dataOf(Actor* a);
// Enters a state with its animation (the turn's second half toggles the flip).
void setState(Actor* a, uint8_t state);

}  // namespace actors::zoo_frog
