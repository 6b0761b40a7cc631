// The bolly nest: a wall of brain-like tissue that waves line by line while
// it drifts, its folds pulsing by colour rotation, with glowing spores rising
// in an added layer.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_bollynest_sys();

namespace systems::visuals::vis_bollynest {

struct State {
    System* vis_bollynest_sys = nullptr;
    int64_t camY = 0;  // the vertical position that anchors the wave
    uint32_t t = 0;    // the wave's phase
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_bollynest_sys_Procs;

void hdmaRequest();
void moduleInit();

}  // namespace systems::visuals::vis_bollynest
