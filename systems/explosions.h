// Explosions: a system (order 110) with a ring of two, each a 32 x 64
// picture and its mirror image, that shake the camera, freeze play for the
// lengths its creator asks, rumble and flash at fixed frames of the
// animation.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"

namespace systems::explosions {

struct ExplosionEntry {
    uint8_t active;
    int8_t freezeFirst, freezeSecond;  // hit-stop frames at the blast's first two key frames
    uint32_t attr0, attr1, attr2;
    int32_t x, y;  // world pixels, top-centre
    drune::anims::AnimState anim;
};

// Zeroed by the engine when the system opens.
struct ExplosionSys : drune::systems::System {
    ExplosionEntry entries[2];
    int64_t next;
    uint8_t updatedSinceDraw;  // the system has updated in this frame
    drune::systems::rumbler::Rumble* rumble;
};

struct State {
    ExplosionSys* explosionSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

void open();
// Does nothing while the system is closed.
void createExplosion(drune::types::Vec2i pos, int8_t freezeFirst, int8_t freezeSecond);
void explosionWrapX(int32_t dx);
void explosionWrapY(int32_t dy);

void moduleInit();

}  // namespace systems::explosions

void openExplosionSys();
