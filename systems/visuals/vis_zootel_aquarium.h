// The zoo hotel's aquarium: water that waves line by line behind a pane of
// glass whose faint reflections move faster than the camera.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_zootel_aquarium_sys();

namespace systems::visuals::vis_zootel_aquarium {

struct State {
    System* vis_zootel_aquarium_sys = nullptr;
    int64_t camY = 0;  // the vertical position that anchors the wave
    uint32_t t = 0;    // the wave's phase
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_zootel_aquarium_sys_Procs;

void hdmaRequest();
void moduleInit();

}  // namespace systems::visuals::vis_zootel_aquarium
