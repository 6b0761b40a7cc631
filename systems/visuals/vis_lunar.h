// The moon outside the prison: one layer in six fixed bands (still stars,
// drifting dust, three ridges and the near plain), each at its own rate.
#pragma once

#include "systems/visuals/framework.h"

void openVis_lunar_sys();

namespace systems::visuals::vis_lunar {

struct State {
    System* vis_lunar_sys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_lunar_sys_Procs;

void hdmaRequest();
void moduleInit();

}  // namespace systems::visuals::vis_lunar
