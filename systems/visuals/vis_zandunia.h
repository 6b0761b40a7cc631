// Zandunia's desert: a layer in fixed bands (two drifting cloud layers, far
// dunes, a ridge and the near dunes) added by the scripts' blend amount over
// a still sky.
#pragma once

#include "systems/visuals/framework.h"

void openVis_zandunia_sys();

namespace systems::visuals::vis_zandunia {

struct State {
    System* vis_zandunia_sys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_zandunia_sys_Procs;

void hdmaRequest();
void moduleInit();

}  // namespace systems::visuals::vis_zandunia
