// The rideable leaf: a big floating leaf the player jumps onto and rides
// down long conveyor and mud slides. Ridden, it speeds up along its
// direction, follows slopes, is pushed by conveyors, throws sparks or mud,
// carries its rider, jumps when the rider presses Jump shortly after it had
// ground under it, and breaks when it runs into a wall. In two-player races
// the first leaf boarded waits for the other player, and the race scripts
// ask which leaf is ahead.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::leaf {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl LeafImpl;

enum LeafState : uint8_t {
    lsResting = 0,  // as placed: floats without gravity
    lsLoose = 1,    // its rider left
    lsRidden = 2,
    lsWrecked = 3,  // ran into a wall: blinks out
};

// A player landed on it (the player's ride check calls it).
void setLeafRidden(Actor* leaf, int64_t playerIndex);
// 1 right, -1 left.
int8_t getLeafDir(Actor* leaf);
// The other player's ridden leaf in two-player mode, else none.
Actor* getOtherRiddenLeaf(Actor* leaf);
// Ridden and ahead of the other ridden leaf (or alone).
bool leafIsAhead(Actor* leaf);
int64_t getRideTop(Actor* leaf);

// What tests read.
LeafState leafState(Actor* leaf);
int8_t leafTilt(Actor* leaf);
uint8_t leafAirTime(Actor* leaf);
drune::types::Vec2f leafVel(Actor* leaf);
void setLeafVel(Actor* leaf, drune::types::Vec2f vel);
uint64_t leafRideTime(Actor* leaf);
bool leafWaitsForPartner(Actor* leaf);
uint8_t leafWreckTimer(Actor* leaf);

}  // namespace actors::leaf
