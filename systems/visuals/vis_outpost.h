// The outpost's sky: one layer cut into three bands (far peaks, a drifting
// cloud sea, near hills) that scroll at their own rates and slide up as the
// camera climbs.
#pragma once

#include "systems/visuals/framework.h"

void openVis_outpost_sys();

namespace systems::visuals::vis_outpost {

struct State {
    System* vis_outpost_sys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_outpost_sys_Procs;

void hdmaRequest();
void moduleInit();

}  // namespace systems::visuals::vis_outpost
