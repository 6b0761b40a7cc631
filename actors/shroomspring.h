// The mushroom spring: a springy cap that throws a player who comes down on
// it, or walks into its top from the side, straight up again: higher when
// the jump key is held at that moment, three quarters as hard for a player
// in the mini form. It never moves and nothing hits it; it squashes each
// time it throws.
//
// Spawn parameter: bits 3-15 the strength n of a throw (a speed of -2n, 24.8
// per frame), bits 16-28 the strength with the jump key held, bit 29 the
// red cap (the stronger springs of the levels).
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::shroomspring {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ShroomSpringImpl;

inline constexpr uint8_t kLayer = 50;
inline constexpr uint16_t kSfxSpring = 130;
inline constexpr int32_t kRisingLimit = -64;  // a player rising faster passes through

// The strip that catches a player (24.8): the cap's top 10 px, a pixel wider
// than the body on each side.
drune::types::Body springZone(const Actor* spring);

// What tests read of a spring.
struct Spring {
    uint16_t graphic;
    uint16_t anim;   // its animation's id
    uint16_t frame;  // the graphic frame shown
    int32_t bounce, highBounce;
};
Spring springOf(Actor* spring);

}  // namespace actors::shroomspring
