// Saw blades: spinning blades set into a floor, ceiling or wall. A blade
// hurts a player who touches it and cuts every ensis that walks into it; it
// may run back and forth along a horizontal track (a level polyline). Every
// blade of a level is drawn from one shared sprite object (three pieces:
// the blade's middle, its top and the side mount) so that they all spin in
// step.
//
// Spawn parameter: bit 0 the side mount on the left, bit 1 upside down (the
// top piece below; an ensis is cut as if 10 px higher), bits 2-10 the track,
// bit 11 runs along it, bits 12-31 the speed along it (24.8 per frame).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::sawblade {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl SawbladeImpl;

inline constexpr int kFrames = 6;       // of the spin
inline constexpr int64_t kSawDamage = 18;
inline constexpr int32_t kKnockback = 768;

// The sprite object all blades share while at least one holds it.
struct Shared {
    prop::SpriteWords middle{}, top{}, side{};  // 32 x 16, 32 x 8, 8 x 16
    int64_t frameTimer = 3;
    int64_t frame = 0;  // 0..5
    int64_t refs = 0;   // 0: there is none
    bool updated = false;  // the spin advanced this frame
    bool operator==(const Shared&) const = default;
};
extern Shared shared;

// The shared object: made by the first holder (tiles and a palette user for
// each piece), one reference more for the others; dropped with the last.
void init();
void release();
// Advances the spin once a frame, whichever blade asks first.
void update();
// One blade at a screen position (its body's top-left) with its flips.
void draw(int32_t sx, int32_t sy, bool hflip, bool vflip);

// What tests read of a blade.
struct Blade {
    bool onTrack;
    int64_t nextPoint;
    int32_t trackX;
};
Blade bladeOf(Actor* blade);

void moduleInit();

}  // namespace actors::sawblade
