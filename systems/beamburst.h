// The beam burst: four swaying beams of light bursting from one point of the
// screen, two up to the top edge and two down to the bottom edge, over a flat
// colour layer (BG0) blended in. The beams are the two windows, reshaped on
// every line from tables the update rebuilds each frame; a horizontal-blank
// handler feeds them to the window registers. The council ending opens it,
// places the burst on an actor and sets the beams' widths step by step.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::beamburst {

inline constexpr int kLines = 180;
inline constexpr int kBeams = 4;  // 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right

struct BeamburstSys : drune::systems::System {
    int64_t frame;
    uint32_t win0[kLines];  // left in the low half, right in the high half
    uint32_t win1[kLines];
};

struct State {
    BeamburstSys* beamburstSys = nullptr;
    int32_t beamburstOrigin[2] = {160, 90};  // screen pixels; clamped to the screen when used
    int32_t beamburstTargetSizes[kBeams] = {};  // half-widths at the edge, 24.8
    int32_t beamburstSizes[kBeams] = {};
    int64_t beamburstOfs[kBeams] = {};  // x where each beam meets its edge
    int32_t beamburstAlpha = 0;         // 0..256
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& beamburstSys = state.beamburstSys;
inline constexpr auto& beamburstOrigin = state.beamburstOrigin;
inline constexpr auto& beamburstTargetSizes = state.beamburstTargetSizes;
inline constexpr auto& beamburstSizes = state.beamburstSizes;
inline constexpr auto& beamburstOfs = state.beamburstOfs;
inline constexpr auto& beamburstAlpha = state.beamburstAlpha;

// The beams' edge offsets swayed for frame t.
void swayOffsets(int64_t t);
// The window tables of the current sizes, offsets and origin (the update's
// work after easing the sizes and swaying the offsets).
void buildTables(BeamburstSys* sys);
// Closes the open burst, if any.
void close();

void moduleInit();

}  // namespace systems::beamburst

void openBeamburstSys();
