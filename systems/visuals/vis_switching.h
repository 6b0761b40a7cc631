// The three visuals that switch their background while the player walks
// through the level, each loading the new picture in stages, one stage a
// frame: the outpost basement (storeroom or two-layer cave, by the level's
// visual condition), the zoo hotel (the sky outside or a room behind glass,
// by the condition) and the jungle core (a dark or a lit cave, by where the
// player stands and whether the bulb has been given).
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_basement_and_cave_sys();
void openVis_zootel_sys();
void openVis_rumbly_cave_sys();

namespace systems::visuals::vis_basement_and_cave {
struct State {
    System* vis_basement_and_cave_sys = nullptr;
    uint8_t state = 0;  // 3: the cave shown, 6: the storeroom shown; others load
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_basement_and_cave_sys_Procs;
// One stage of loading (or none when the shown picture fits the condition).
void step();
// The open step (also the resume): state 0, then stages until a picture shows.
void opened(System* sys);
// The (empty) per-line request; never installed, only cleared when found.
void hdmaRequest();
void moduleInit();
}  // namespace systems::visuals::vis_basement_and_cave

namespace systems::visuals::vis_zootel {
struct State {
    System* vis_zootel_sys = nullptr;
    uint8_t state = 0;  // 3: the sky shown, 6: the room shown
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_zootel_sys_Procs;
void step();
void opened(System* sys);
void moduleInit();
}  // namespace systems::visuals::vis_zootel

namespace systems::visuals::vis_rumbly_cave {
struct State {
    System* vis_rumbly_cave_sys = nullptr;
    uint8_t state = 0;   // 2: the dark cave shown, 4: the lit one
    int32_t lastY = 0;   // the camera Y of the previous update
    int64_t moveY = 0;   // damped climb of the near layer, -60..60
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_rumbly_cave_sys_Procs;
// The player's body centre in the lit part of the cave.
bool shouldIgnoreBulb();
// Lit: the bulb given (rumblyFlags bit 6) or the player in the lit part.
bool isLight();
void step();
void opened(System* sys);
void moduleInit();
}  // namespace systems::visuals::vis_rumbly_cave
