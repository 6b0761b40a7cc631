// The proving grounds: a small wrapping level to try the player on, and the
// firing range, flat ground with a mirror, a reflecting panel and a warp
// target for the charged shots; built from content/testlevel by
// tools/testlevel at build time.
#pragma once

#include <cstdint>

#include "systems/leveldata.h"

namespace scenes::playertest {

extern const systems::levels::LevelData provingGrounds;
// The first video tile of its tile set (tile 0 is the clear sky).
extern const int64_t provingGroundsFirstTile;

extern const systems::levels::LevelData firingRange;
extern const int64_t firingRangeFirstTile;

}  // namespace scenes::playertest
