// The growing herb: a temple script makes it spring from the ground; it
// grows, then sways, until the script collects it: it flashes white and
// squeezes upward to nothing.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::magic_herb_growing {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl MagicHerbGrowingImpl;

// Flashes the herb white and starts its 13-frame squeeze.
void doCollectAnim(Actor* herb);

// What tests read of a herb.
struct Herb {
    uint16_t anim;
    int64_t frame;
    uint8_t collectCountdown;
    int32_t pa, pb, pc, pd;
};
Herb herbOf(Actor* herb);

}  // namespace actors::magic_herb_growing
