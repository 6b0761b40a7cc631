// A plain platform for ride tests: a box 48 (or as wide as a test sets) by
// 8 pixels that rides along at its own speed, its vertical speed in its
// second word as every ride keeps it, its landing line at its top when its
// update began. A test may watch each ride check that asks for its box.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actor.h"
#include "systems/actors.h"

namespace testsupport::platform {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::dataOf;

extern const ActorImpl PlatformImpl;
struct Platform {
    static constexpr const ActorImpl* kind = &PlatformImpl;
    int32_t vx = 0;
    int32_t vy = 0;
    int64_t rideTop = 0;  // pixels, the top at the start of the update
};

// Called with the platform each time a ride check asks for its box.
inline void (*onBoxAsked)(Actor*) = nullptr;

inline const char* platformName() { return "TestPlatform"; }
inline void platformCreate(Actor* a, uint32_t flags) {
    Platform& p = systems::actors::startData<Platform>(a);
    a->flags = systems::actors::afRideable | flags;
    a->body.w = 48;
    a->body.h = 8;
    p.rideTop = a->body.y >> 8;
}
inline void platformUpdate(Actor* a) {
    Platform& p = dataOf<Platform>(a);
    p.rideTop = a->body.y >> 8;
    a->body.x += p.vx;
    a->body.y += p.vy;
}
inline void nothing(Actor*) {}
inline void platformBox(Actor* a, int64_t box[5]) {
    if (onBoxAsked) onBoxAsked(a);
    box[0] = a->body.x >> 8;
    box[1] = a->body.y >> 8;
    box[2] = box[0] + a->body.w;
    box[3] = box[1] + a->body.h;
    box[4] = dataOf<Platform>(a).rideTop;
}
inline constexpr ActorImpl PlatformImpl = {
    .getName = platformName,
    .create = platformCreate,
    .destroy = nothing,
    .update = platformUpdate,
    .draw = nothing,
    .getRideHitbox = platformBox,
};

// A platform with its top-left at pixel (x, y), these flags besides rideable.
inline Actor* make(int64_t x, int64_t y, uint32_t flags = 0) {
    return systems::actors::createImpl(&PlatformImpl, {static_cast<int32_t>(x * 256), static_cast<int32_t>(y * 256)},
                                       flags);
}

}  // namespace testsupport::platform
