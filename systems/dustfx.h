// Dust puffs: a player landing or jumping, things hitting the ground. A
// system (order 122) with a ring of two puffs, each a 32 x 32 picture and
// its mirror image; a third puff restarts the older one in its new place.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"

namespace systems::dustfx {

struct DustEntry {
    uint8_t active;
    uint32_t attr0, attr1, attr2;
    int32_t x, y;  // world pixels, top-centre of the puff
    drune::anims::AnimState anim;
};

// Zeroed by the engine when the system opens.
struct DustFxSys : drune::systems::System {
    DustEntry entries[2];
    int64_t next;
};

struct State {
    DustFxSys* dustfxSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// Opens the system: one user of the puffs' palette, both entries idle.
void open();
// Puff kinds: 2 big (12 pixels above the point), 1 middle (8 above), any
// other small (16 above).
void create(drune::types::Vec2i pos, int64_t kind);
void dustFxWrapX(int32_t dx);
void dustFxWrapY(int32_t dy);

void moduleInit();

}  // namespace systems::dustfx

void openDustfxSys();
