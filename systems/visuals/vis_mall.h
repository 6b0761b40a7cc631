// The mall: a back wall of shop fronts, two animated tile sets of the level
// driven by the camera and a switch, and a darkness with one spotlight cone
// cut out line by line that story scripts switch on and off.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_mall_sys();

namespace systems::visuals::vis_mall {

struct State {
    System* vis_mall_sys = nullptr;
    int64_t tileset2Frame = 0;
    int64_t tileset3Frame = 0;
    uint8_t spotlightOn = 0;
    bool hblankInstalled = false;       // the per-line handler is this module's
    int32_t darknessAlpha = 224;        // 0..256, kept across levels
    int32_t darknessAlphaTarget = 224;
    int32_t spotLightScale = 0;         // 0..4096
    int32_t spotLightScaleTarget = 0;
    int64_t spotLightX = 0;             // world x of the cone's axis
    int64_t spotLightCamX = 0;          // the same on screen
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_mall_sys_Procs;

// Called by the story scripts.
void vis_mall_activateSpotlight();
void vis_mall_deactivateSpotlight();

// Frames of the level's animated tile sets 2 and 3 for a camera position,
// world timer, switch group 3 and the flashing option.
int64_t tileset2FrameFor(int32_t x, int32_t y);
int64_t tileset3FrameFor(bool switchOn, int64_t globalTimer, bool flashingAllowed);

// The cone's edges for screen line n into window 1's left and right.
void spotlightEdges(int64_t n);
void onVBlank();
void onHBlank();

void moduleInit();

}  // namespace systems::visuals::vis_mall
