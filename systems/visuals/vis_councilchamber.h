// The council chamber: its lighting turns from the dim right of the room to
// the lit left as the camera moves across, with a slow swing.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_councilchamber_sys();

namespace systems::visuals::vis_councilchamber {

struct State {
    System* vis_councilchamber_sys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_councilchamber_sys_Procs;

// The lighting's blend amount (0..25) for a camera X and world timer.
int32_t lightAlpha(int32_t cameraX, int64_t globalTimer);

void moduleInit();

}  // namespace systems::visuals::vis_councilchamber
