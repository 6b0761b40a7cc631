// PlayerTestLevel: the player in the proving grounds, a small wrapping level
// with every kind of floor the player handles (steps, slopes, a one-way
// platform, ice, conveyors, ledges). Reached by its name, for trying and
// testing the player until the level template opens real levels.
#pragma once

#include <cstdint>

#include "drune/scenes.h"

namespace scenes::playertest {

extern const drune::scenes::SceneObj PlayerTestLevel;
// The level id the world reports while the proving grounds are open.
inline constexpr int32_t kLevelId = 0;

}  // namespace scenes::playertest
