// Splashes on the water: a splash trigger is an invisible rectangle on a
// water surface that twice every 16 frames looks for fast movers crossing
// it (the player at one moment, other actors at another) and starts a short
// splash where each one is. The splashes live in a level-wide system, a
// ring of three sprites with their own tiles and the talk arrow's palette;
// a fourth splash takes over the oldest. A level that places splash
// triggers opens the system in its show.
//
// Spawn parameter of the trigger: bits 0-10 width, 16-27 height (pixels,
// centred on the entity point).
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "systems/actors.h"

namespace actors::splash {

extern const systems::actors::ActorImpl SplashTriggerImpl;

inline constexpr uint16_t kGraphic = 84;     // 7 frames of 32 x 16 in the talk arrow's palette
inline constexpr uint16_t kAnimation = 532;  // its 7 frames once

struct Splash {
    uint8_t active;
    uint32_t attr0, attr1, attr2;
    int32_t x, y;  // world pixels: the splash's centre x and its top
    drune::anims::AnimState anim;
};

// Zeroed by the engine when the system opens.
struct SplashSys : drune::systems::System {
    Splash entries[3];
    int64_t next;  // the entry the next splash takes
};

struct State {
    SplashSys* splashSys = nullptr;
    bool toldClosed = false;  // the log heard of a splash asked for with the system closed
    bool operator==(const State&) const = default;
};
extern State state;

// A splash whose centre x and top are at the world pixel `pos`. Needs the
// system open; without it nothing happens (the log hears of it once).
void create(drune::types::Vec2i pos);

// Opens the system: one user of the palette, no splash running.
void open();

void moduleInit();

}  // namespace actors::splash

void openSplashSys();
