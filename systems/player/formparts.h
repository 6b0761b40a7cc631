// What the player's other forms (the mini form, actors/dodarov; the second
// form, actors/playerrudodir) share: the first player's keys, the probes
// around the body, the conveyor's push on the knockback, a frame's move and
// the sprite priority the player's layer flags ask.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "gameinput.h"
#include "systems/cellflags.h"

namespace systems::player {

bool held(gameinput::GameKey k);
bool hit(gameinput::GameKey k);
bool released(gameinput::GameKey k);

// What a form's body of w x h pixels meets: beside it, `reach` (24.8) to the
// left and to the right, and under its two bottom corners after a fall of velY.
struct FormProbes {
    world::CellFlags left, right, footLeft, footRight;
};
FormProbes probeAround(const drune::types::Body& body, int32_t reach, int32_t w, int32_t h, int32_t velY);

// The knockback's x (24.8) under a conveyor's push: it follows the push up
// to the belt's speed and is never slowed by it.
void pushKnockback(int32_t& knockbackX, int32_t push);

// The body moved by (dx, dy) against solid cells (and one-way floors going
// down), then unstuck; the flags each axis met.
struct Moved {
    world::CellFlags x, y;
};
Moved moveBody(drune::types::Body& body, int32_t dx, int32_t dy);

// The OBJ priority (0-3) the player's layer flags ask of a sprite whose
// attribute word 2 is attr2: 3 or 2 on the back layers, else its own.
uint32_t layerPriority(uint32_t attr2);
// The same for a player whose flags byte is `flags`.
uint32_t layerPriority(uint32_t attr2, uint8_t flags);
// Sets the priority in attribute word 2 (bits 11-12).
inline void setPriority(uint32_t& attr2, uint32_t priority) { attr2 = (attr2 & ~(3u << 11)) | priority << 11; }

}  // namespace systems::player
