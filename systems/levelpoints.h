// Level points: the numbered places of the levels where travel puts the
// player (doors, scripts, save and ship points). Three parallel read-only
// tables by point id, generated from the level descriptions
// (content/levels) into the build folder.
//
// A player spawned at a point stands centred on x with its feet 16 px below
// y. Point 0 is (0, 0) in level 0 and means "no destination".
#pragma once

#include <cstdint>

namespace systems::levels {

struct LevelPoint {
    int32_t x;  // pixels in level space
    int32_t y;
};
static_assert(sizeof(LevelPoint) == 8);

inline constexpr int kLevelPointCount = 732;

extern const LevelPoint levelPoints[kLevelPointCount];
// Level id (0..66) of each point.
extern const int32_t levelPointLevels[kLevelPointCount];
// Facing on arrival: 1 right, -1 left, 0 keep the current facing.
extern const int8_t levelPointDirs[kLevelPointCount];

}  // namespace systems::levels
