// The upper city: a dusk skyline that story scripts plunge into darkness (a
// dark layer blended over the scene) with one or two cone-shaped spotlights
// cut out of the dark line by line; and a door whose colours throb.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_echelonupper_sys();

namespace systems::visuals::vis_echelonupper {

struct State {
    System* vis_echelonupper_sys = nullptr;
    uint8_t doorPalCycleOn = 0;
    uint32_t doorPalPhase = 0;
    uint8_t darkMode = 0;
    bool hblankInstalled = false;        // the per-line handler is this module's
    int32_t darknessAlpha = 224;         // 0..256, kept across levels
    int32_t darknessAlphaTarget = 224;
    int32_t spotLightScale = 0;          // 0..4096
    int32_t spotLightScaleTarget = 0;
    int64_t spotLightLeftX = 0;          // world x of the cones' axes
    int64_t spotLightRightX = 0;
    int64_t spotLightLeftCamX = 0;       // the same on screen
    int64_t spotLightRightCamX = 0;
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_echelonupper_sys_Procs;

// Called by the story scripts.
void vis_setToDarkness();
void setupRudodirSpotlight();
void setupCherubSpotlights();
void vis_setToBackdrop();
void vis_activateDoorPalCycle();

// The cones' edges for screen line n into both windows' left and right.
void spotlightEdges(int64_t n);
// The vertical-blank hook (cone axes on screen, line 0) and the per-line handler.
void onVBlank();
void onHBlank();

void moduleInit();

}  // namespace systems::visuals::vis_echelonupper
