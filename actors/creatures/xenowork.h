// What the xeno and the zoo's xeno share: the record both start with, the
// rules that tell them apart (speed, pounce, what stops them, whether cells
// put them behind the foreground, when a sinking one may be captured), the
// light and obstruction scan, the turn, leap and landing, the wander, chase,
// flight from light and lurk, the move, the sinking, the animation choice
// and their two sprites.
#pragma once

#include <cstdint>

#include "actors/creatures/xeno.h"
#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/world.h"

namespace actors::xeno::work {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::world::CellFlags;

inline constexpr int16_t kSinkTime = 300;  // frames a sinking xeno lasts at most

// The flags word (the bits of XenoFlag).
struct Body {
    Vec2f vel{};
    prop::SpriteWords main{0, 0xC000, 0};
    prop::SpriteWords extra{0x8000, 0xC000, 0};
    drune::anims::AnimState anim{};
    int64_t surfaceLine = kNoSurface;
    int8_t lightDirection = 0;  // side of the nearest lit light, 0 none
    int8_t rampDirection = 0;   // from the last move down: a slide marker's way
    int16_t waitTimer = 0;
    int16_t turnTimer = 0;      // no turning while above 0
    uint8_t pattern = 0;
    uint16_t flags = 0;
};

struct Rules {
    int32_t (*speed)();      // the running speed, 24.8
    int32_t pounceVy;        // a pounce's or lurking leap's start, 24.8
    CellFlags wallMask;      // what stops it across; with one-way cells, what it lands on
    CellFlags floorMask;     // what holds it up in its move down
    bool layered;            // cells drawn behind the foreground put it behind too
    bool (*mayCapture)();    // a sinking one may become the capturable one
};

int facing(const Body& x);  // -1 left, +1 right
bool has(const Body& x, uint16_t flag);
void set(Body& x, uint16_t flag, bool on);
uint16_t playing(const Body& x);
void play(Body& x, uint16_t anim);
uint16_t frameOf(const Body& x);
void brake(Body& x);
void accelerate(Body& x, int32_t v);
int64_t centreX(const Actor* a);
int64_t playerCentreX();
bool playerDead();

// The flip of both sprites toggled, the turn animation, the cooldown.
void turn(Body& x);
void jump(Body& x, int32_t vy);
// Landed: a hard landing thuds, raises dust and shakes the camera.
void land(Actor* a, Body& x, int32_t vy);
// The solid part of the cell 33 px ahead, h px under its top.
bool wallAhead(const Actor* a, const Body& x, int64_t h);
// The lights near it and an obstructive actor ahead.
void updateCollisions(Actor* a, Body& x);
void pounce(Body& x, const Rules& r);
// The chase on the ground: toward the player ahead of the leading edge,
// braking and turning round for one behind it. `ready`: the kind's pounce
// test; true on a pounce.
bool chaseOnGround(const Actor* a, Body& x, const Rules& r, bool ready);
// The player stands on the floor more than `by` (24.8) higher up.
bool playerOnFloorAbove(const Actor* a, int64_t by);

// The patterns both kinds run, by their pattern numbers.
void chase(Actor* a, Body& x, const Rules& r);
void wander(Actor* a, Body& x, const Rules& r, bool seen);
void fleeLight(Actor* a, Body& x, const Rules& r);
void lurk(Actor* a, Body& x, const Rules& r);
// Sinking: false once it has gone.
bool sink(Actor* a, Body& x, const Rules& r);
// Gravity and the move; true when it fell into a liquid (the kind starts
// sinking its way).
bool physics(Actor* a, Body& x, const Rules& r);
void chooseAnim(Body& x);

// The two sprites: tiles and a palette user each.
void takeGraphics(Body& x, uint16_t main, uint16_t extra);
void giveGraphics(Actor* a, Body& x, uint16_t main, uint16_t extra);
void resumeGraphics(Actor* a, Body& x, uint16_t main, uint16_t extra);
// Both sprites, swapping sides with the facing, cut at the surface while it sinks.
void drawSprites(const Actor* a, const Body& x, uint16_t main, uint16_t extra);

}  // namespace actors::xeno::work
