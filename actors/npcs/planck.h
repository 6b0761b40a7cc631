// Planck as cutscene scripts puppet him: standing (PlanckImpl, a 32 x 64
// sprite) and lying injured (PlanckInjuredImpl, 64 x 32, thrown by scripts and
// landing with a thud). Neither can be talked to; scripts set the fields
// below directly: the animation, the scale-and-rotate matrix (used while
// attr0 bits 8-9 are 3, double size), the sprite glitch, velocity and gravity.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl PlanckImpl;
extern const ActorImpl PlanckInjuredImpl;

struct PlanckFields : Npc {
    int32_t affine[4] = {256, 0, 0, 256};  // pa, pb, pc, pd (8.8)
    bool glitch = false;                   // standing Planck: the scanline glitch on his sprite
    int32_t gravity = 0;                   // injured Planck: added to vy each frame (24.8)
    int32_t vx = 0, vy = 0;                // injured Planck: 24.8 per frame
};

// Either Planck's fields.
PlanckFields& planckOf(Actor* planck);

}  // namespace actors::npcs
