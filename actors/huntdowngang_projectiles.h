// The gang's thrown weapons: an axe that flies on an arc and through walls,
// a boomerang that flies out and homes back to its thrower, and a knife that
// flies straight until a shot, the player or the far side of the screen
// stops it. Each hurts the player on contact (never while a script runs) and
// shares its thrower's palette.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::huntdowngang_projectiles {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl VuviRevurAxeImpl;
extern const ActorImpl RarevuBoomerangImpl;
extern const ActorImpl RivezeKnifeImpl;

// Each makes its weapon centred on `position` (24.8) moving at `velocity`,
// mirrored when it moves right; nil when the actor pool is full.
Actor* throwAxe(Vec2f position, Vec2f velocity);
Actor* throwBoomerang(Vec2f position, Vec2f velocity);
Actor* throwKnife(Vec2f position, Vec2f velocity);
// Gone at once; a knife breaks into three sparks first.
void die(Actor* projectile);

// The boomerang's thrower: it steers back to the home point he sets; once he
// lets go of it, or is gone, it is orphaned and lives 300 more frames.
void setBoomerangThrower(Actor* boomerang, Actor* thrower);
void setBoomerangHome(Actor* boomerang, Vec2f home);
void orphanBoomerang(Actor* boomerang);

// The axe's hit box is its body moved by the pair of the picture shown
// (dx, dy in pixels; dx negated when the axe is mirrored).
extern const int8_t frameOffsets[32][2];

// What tests read.
struct View {
    int32_t velX, velY;
    int64_t framesToLive;
    int64_t straightFrames;  // boomerang
    bool orphaned;           // boomerang
    Vec2f home;              // boomerang
    prop::SpriteWords words;
};
View view(Actor* projectile);

}  // namespace actors::huntdowngang_projectiles
