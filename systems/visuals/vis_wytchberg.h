// Wytchberg's hills: a banded layer (sky, far ridge, hills, near woods) that
// slides with a damped copy of the camera's climb, added over a drifting
// layer of night cloud by the scripts' blend amount.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_wytchberg_sys();

namespace systems::visuals::vis_wytchberg {

struct State {
    System* vis_wytchberg_sys = nullptr;
    int32_t lastY = 0;       // the camera Y of the previous update
    int64_t moveY = 0;       // damped climb of the banded layer
    int64_t moveYClose = 0;  // damped climb of the cloud layer
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_wytchberg_sys_Procs;

void hdmaRequest();
// Module start: lastY from the camera.
void moduleInit();

}  // namespace systems::visuals::vis_wytchberg
