/*
 * Mounts a rider on another actor and moves it one frame at a time towards its place there.
 */
#include "actors/npcs/rider.h"

#include <algorithm>

#include "korri/platform.h"

namespace actors::npcs {

using systems::actors::Actor;

Ride rideOn(const Actor* ridden, drune::types::Vec2f offset) {
    return {systems::actors::ActorRef(ridden), ridden ? ridden->impl : nullptr, offset};
}

bool rideStep(Actor* rider, Ride& ride, const RideRule& rule, int32_t& vx, int32_t& vy, bool& landed,
              const char* who) {
    const Actor* ridden = ride.actor.get();
    if (!ridden || ridden->impl != ride.kind) {
        // Following whatever took the slot would carry the rider off with it.
        if (ride.kind) korri::logf("%s: the ridden actor is gone, the ride ends", who);
        ride = {};
        return false;
    }
    // With ease 16 and topSpeed 40, a vx of 32 becomes 40, not 48; the clamp stops it swinging
    // past.
    vx = vx < rule.topSpeed ? std::min(vx + rule.ease, rule.topSpeed) : std::max(vx - rule.ease, rule.topSpeed);
    const int32_t targetX = ridden->body.x + ride.offset.x;
    // A negative speed counts as no step, never as a move away.
    const int32_t step = std::max(vx, 0);
    rider->body.x = rider->body.x < targetX ? std::min(rider->body.x + step, targetX)
                                            : std::max(rider->body.x - step, targetX);
    vy += rule.gravity;
    rider->body.y += vy;
    const int32_t targetY = ridden->body.y + ride.offset.y;
    // A rider still moving up passes its place; only a falling one is caught.
    landed = vy > 0 && rider->body.y >= targetY;
    if (landed) rider->body.y = targetY;
    return true;
}

}  // namespace actors::npcs
