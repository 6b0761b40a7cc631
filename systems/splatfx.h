// The big slime splat of a defeated creature: a system (order 150) with a
// ring of two splats, each a 64 x 64 left and right picture (or twice that
// size), that shake the camera, freeze play, rumble and flash at fixed
// frames of their animation. A splat holds its tiles and a user of its
// palette while it lives; a suspend ends every splat.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"

namespace systems::splatfx {

struct SplatEntry {
    uint16_t tilesLeft, tilesRight;  // first tiles of two blocks of 64
    uint8_t active;
    uint8_t doubleSize;
    int32_t x, y;  // world pixels, centre
    drune::anims::AnimState anim;
};

// Zeroed by the engine when the system opens.
struct SplatFxSys : drune::systems::System {
    SplatEntry entries[2];
    int64_t next;
    drune::systems::rumbler::Rumble* rumble;
};

struct State {
    SplatFxSys* splatFxSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

void open();
// A splat centred on the point, drawn at twice its size when asked.
void create(drune::types::Vec2i pos, bool doubleSize);
void splatFxWrapX(int32_t dx);
void splatFxWrapY(int32_t dy);

void moduleInit();

}  // namespace systems::splatfx

void openSplatFxSys();
