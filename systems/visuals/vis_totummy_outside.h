// Outside the temple: one layer in bands (drifting clouds, far hills, a mist
// bank, flowing water) sliding with a damped copy of the camera's climb. The
// table is filled in the draw, so it stands still on frames not redrawn.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_totummy_outside_sys();

namespace systems::visuals::vis_totummy_outside {

struct State {
    System* vis_totummy_outside_sys = nullptr;
    int32_t lastY = 0;  // the camera Y of the previous draw
    int64_t moveY = 0;  // damped climb of the layer
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_totummy_outside_sys_Procs;

void hdmaRequest();
// Module start: lastY from the camera.
void moduleInit();

}  // namespace systems::visuals::vis_totummy_outside
