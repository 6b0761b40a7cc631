// Scenes of the graphics showcase module: the generated sprite and background
// tables drawn into the shared block the way the game draws them.
#pragma once

#include "abi/velmo_abi.h"

namespace showcase {

// 0: icon sets 0..3; 1: icon sets 4..7; 2: key caps and the continue prompt;
// 3: the test figure's walk cycle over the test card; 4: the player in each of
// its 24 palettes, standing and running; 5: the second player's 19 palettes
// as rows of swatches.
inline constexpr int kSceneCount = 6;

// Clears the display state and draws scene `scene` into the block.
void draw(hw::SharedHardwareBlock& block, int scene);

}  // namespace showcase
