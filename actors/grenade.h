// The grenade the bears throw: it bounces on the world with a little
// friction, spins the faster the faster it moves (and comes to rest without
// spinning), flashes faster as its fuse runs down and explodes. The blast,
// which the homing missile shares, hurts a player within 20 pixels to either
// side, never while a script runs.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::grenade {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl GrenadeImpl;

// Cells that stop a grenade falling: solid and one-way, or solid only.
inline constexpr uint32_t kLandOnPlatforms = 3;
inline constexpr uint32_t kFallThroughPlatforms = 1;

// A grenade with its body's top-left at `position` (24.8), moving at
// `velocity`, exploding after `fuse` updates; nil when the actor pool is full.
Actor* throwGrenade(Vec2f position, Vec2f velocity, int64_t fuse, uint32_t verticalMask = kLandOnPlatforms);
void explode(Actor* grenade);

// The blast of a bear's projectile around its body: the sound, the player
// caught or not, a large or small explosion over it; then the actor is gone.
void blast(Actor* projectile);

// What tests read.
struct View {
    int32_t velX, velY;
    int64_t fuse;
    int32_t spin;
    uint32_t verticalMask;
    int64_t animFrame, animTimer;
    uint16_t shownFrame;  // graphic frame in the tiles
};
View view(Actor* grenade);

}  // namespace actors::grenade
