// The fishing basin's background: while the camera is above the water, the
// sky and sea on BG3 scroll line by line (two cloud bands drifting, the far
// shore still, three sea bands in parallax with a gentle swell and four
// shimmering lines); once the camera is under water, the tile layer below
// the surface sways sideways line by line.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_fishing_sys();

namespace systems::visuals::vis_fishing {

// The sky-and-sea picture.
inline constexpr uint16_t kSkyPicture = 80;
// From this camera height (world y of the screen's top) on, under water.
inline constexpr int32_t kUnderWaterY = 155;
// The surface's world y for the sway: lines above it stay straight.
inline constexpr int32_t kSurfaceY = 275;

struct State {
    System* vis_fishing_sys = nullptr;
    int32_t t = 0;     // phase, 24.8
    int32_t camY = 0;  // pixels: what the tables and BG3's vertical scroll use
    int32_t upperCloudOffset = 0;
    int32_t lowerCloudOffset = 0;
    int32_t oceanWave0Offset = 0;  // the far shore: never moves
    int32_t oceanWave1Offset = 0;
    int32_t oceanWave1Sub1Offset = 0;
    int32_t oceanWave1Sub2Offset = 0;
    int32_t oceanWave2Offset = 0;
    int32_t oceanWave2Sub1Offset = 0;
    int32_t oceanWave2Sub2Offset = 0;
    int32_t oceanWave3Offset = 0;
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_fishing_sys_Procs;

// BG3 set up and the picture loaded, the request installed.
void opened(System* sys);
// The vertical blank's request: BG3's vertical scroll, then the table into
// BG3's horizontal scroll above water, into the tile layer's under water.
void hdmaRequest();
bool underWater();
void moduleInit();

}  // namespace systems::visuals::vis_fishing
