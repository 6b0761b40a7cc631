// Scenes of the graphics showcase module: the generated sprite and background
// tables drawn into the shared block the way the game draws them.
#pragma once

#include "abi/velmo_abi.h"

namespace showcase {

// 0: icon sets 0..3; 1: icon sets 4..7; 2: key caps and the continue prompt;
// 3: the test figure's walk cycle over the test card.
inline constexpr int kSceneCount = 4;

// Clears the display state and draws scene `scene` into the block.
void draw(hw::SharedHardwareBlock& block, int scene);

}  // namespace showcase
