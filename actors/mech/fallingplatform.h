// The falling platform: a thin slab (48, 32 or 16 pixels wide, 8 high) that
// shakes once something stands on it or shoots it, then drops under gravity,
// crushing what lies below, until it lands (breaking into rocks) or sinks
// into liquid. 200 frames later it grows back in at its home from its top
// edge. It carries the player and the props that stand on platforms.
//
// Spawn parameter: bit 0 flip, bits 2-5 size (0 = 48, 1 = 32, 2 = 16 px
// wide), bits 6-10 look (1 = the second set of pictures), bits 11-15 and
// 16-20 extra ride width on the left and right, pixels.
//
// A boss's script drives a set of them through activate, deactivate,
// fallAndDeactivate and setUndespawnable.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::fallingplatform {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl FallingPlatformImpl;

enum PlatformState : uint8_t {
    fsStanding = 0,
    fsShaking = 1,
    fsFalling = 2,
    fsGone = 3,
    fsReappearing = 4,
    fsSinking = 5,
    fsInactive = 6,
};

// Drawn again and growing back in at home; then standing.
void activate(Actor* p);
// Away (not drawn, not an obstacle, not rideable) until activated.
void deactivate(Actor* p);
// Away at once when already away or sinking; otherwise falls now and stays
// away after landing.
void fallAndDeactivate(Actor* p);
// The spawner keeps it alive off screen (flag 0x1000), also through its
// times away.
void setUndespawnable(Actor* p, bool on);
// The top of the slab, pixels.
int64_t getRideTop(Actor* p);

// What tests read of a platform.
struct View {
    uint8_t state;
    int32_t timer;
    int32_t velY;
    int32_t shakeOffset;  // 24.8
    uint16_t graphic;
    int priority;
};
View viewOf(Actor* p);

}  // namespace actors::fallingplatform
