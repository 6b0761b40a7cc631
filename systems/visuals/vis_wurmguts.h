// Inside the giant worm: a wall of flesh that waves gently line by line.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_wurmguts_sys();

namespace systems::visuals::vis_wurmguts {

struct State {
    System* vis_wurmguts_sys = nullptr;
    int64_t camY = 0;  // the vertical position that anchors the wave
    uint32_t t = 0;    // the wave's phase
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_wurmguts_sys_Procs;

void hdmaRequest();
void moduleInit();

}  // namespace systems::visuals::vis_wurmguts
