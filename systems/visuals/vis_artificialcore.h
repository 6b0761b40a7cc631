// The artificial core: two layers whose colours pulse from a fade table, the
// far one twenty frames ahead of the near one; and the laser drill's
// entrance, which shows only the far layer with the same pulse.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_artificialcore_sys();
void openVis_artificialcore_laserdrill_sys();

namespace systems::visuals::vis_artificialcore {

inline constexpr int kFadeSteps = 258;
// Blend amounts 0..32 of one pulse: dark, a dithered rise, full, a dithered fall.
extern const uint8_t fades[kFadeSteps];

struct State {
    System* vis_artificialcore_sys = nullptr;
    System* vis_artificialcore_laserdrill_sys = nullptr;
    uint64_t fadeIndex = 0;  // position in the pulse, shared by both visuals; kept across levels
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_artificialcore_sys_Procs;
extern const SystemProcs vis_artificialcore_laserdrill_sys_Procs;

void moduleInit();

}  // namespace systems::visuals::vis_artificialcore
