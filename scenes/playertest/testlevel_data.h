// The proving grounds: a small wrapping level to try the player on, built
// from content/testlevel by tools/testlevel at build time.
#pragma once

#include <cstdint>

#include "systems/leveldata.h"

namespace scenes::playertest {

extern const systems::levels::LevelData provingGrounds;
// The first video tile of its tile set (tile 0 is the clear sky).
extern const int64_t provingGroundsFirstTile;

}  // namespace scenes::playertest
