// The laser drill's shaft: a far layer of junk scrolling at half the
// camera's speed, which glows and shimmers line by line while the drill's
// laser fires. The drill's mouth drives the glow; this visual only reads and
// clamps it.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_junkyard_laserdrill_sys();

namespace systems::visuals::vis_junkyard_laserdrill {

inline constexpr int32_t kFullGlow = 8192;  // 256 a step of the blend weight 0..32

struct State {
    System* vis_junkyard_laserdrill_sys = nullptr;
    int32_t laserDrillBGPalBlend = 0;  // glow strength 0..kFullGlow
    int32_t t = 0;                     // shimmer phase, +5120 a frame
    int64_t camX = 0, camY = 0;        // the layer's scroll, pixels
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_junkyard_laserdrill_sys_Procs;

// The vertical blank's hook: the layer's offsets and the per-line table sent
// to the horizontal-blank channel.
void hdmaRequest();

void moduleInit();

}  // namespace systems::visuals::vis_junkyard_laserdrill
