#pragma once
// Tables of the player sheet (graphic 1), generated with its frames from the
// rig under content/gfx/player: for every frame, where the gun's muzzle is
// and which way it points.
#include <cstddef>
#include <cstdint>

#include "korri/graphics/gfxnames.h"

namespace korri::graphics {

inline constexpr std::size_t kPlayerSheetFrames = 640;

// The second player's sheet (graphic 1036, the robot partner): made from a
// rig with the same poses frame for frame, so these tables hold for its
// frames too.
inline constexpr std::uint16_t kRobotPartnerSheet = 1036;

// Pixels from the frame's top-left (not mirrored); -1, -1 when the frame shows no gun.
extern const std::int8_t gunOffsets[kPlayerSheetFrames][2];
// 0 forward or no gun, 1 up, 2 down, 3 diagonally up, 4 diagonally down.
extern const std::uint8_t gunDirs[kPlayerSheetFrames];

}  // namespace korri::graphics
