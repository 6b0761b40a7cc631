// Resonarion: a banded layer (far spires, drifting sound rings, near rocks)
// sliding with a damped copy of the camera's climb, and a layer of great
// crystals in front of it.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_resonarion_sys();

namespace systems::visuals::vis_resonarion {

struct State {
    System* vis_resonarion_sys = nullptr;
    int32_t lastY = 0;       // the camera Y of the previous update
    int64_t moveY = 0;       // damped climb of the banded layer
    int64_t moveYClose = 0;  // damped climb of the front layer
    int16_t ypos = 0;        // the banded layer's vertical offset
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_resonarion_sys_Procs;

void hdmaRequest();
// Module start: lastY from the camera.
void moduleInit();

}  // namespace systems::visuals::vis_resonarion
