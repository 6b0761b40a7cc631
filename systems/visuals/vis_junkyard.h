// The junkyard: a banded layer (still sky, smog drifting backwards, far and
// near junk heaps) sliding with a damped copy of the camera's climb, and a
// layer of cranes and towers in front of it.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_junkyard_sys();

namespace systems::visuals::vis_junkyard {

struct State {
    System* vis_junkyard_sys = nullptr;
    int32_t lastY = 0;  // the camera Y of the previous update
    int64_t moveY = 0;  // damped climb of both layers
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_junkyard_sys_Procs;

void hdmaRequest();
// Module start: lastY from the camera.
void moduleInit();

}  // namespace systems::visuals::vis_junkyard
