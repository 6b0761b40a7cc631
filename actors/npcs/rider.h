// A character riding another actor (a vehicle, a platform): it eases towards
// its place on the ridden actor horizontally and falls onto it vertically.
// The ridden actor is kept by reference and kind: once it is gone (or its
// slot holds another kind) the ride ends.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::npcs {

struct Ride {
    systems::actors::ActorRef actor;                  // the ridden actor
    const systems::actors::ActorImpl* kind = nullptr; // its kind when mounted
    drune::types::Vec2f offset{};                     // the rider's place on it, 24.8
    bool operator==(const Ride&) const = default;
};

// How a rider moves: its horizontal speed steps by `ease` towards `topSpeed`
// and is the most its x moves towards its place in a frame; its vertical
// speed grows by `gravity` until it reaches its place.
struct RideRule {
    int32_t ease, topSpeed, gravity;
};

Ride rideOn(const systems::actors::Actor* ridden, drune::types::Vec2f offset);

// One frame of the ride; vx and vy are the rider's speeds (24.8). Returns
// false, moving nothing, when the ridden actor is gone (logged once per
// ride: `who` names the rider). `landed` says whether it sits on its place.
bool rideStep(systems::actors::Actor* rider, Ride& ride, const RideRule& rule, int32_t& vx, int32_t& vy,
              bool& landed, const char* who);

}  // namespace actors::npcs
