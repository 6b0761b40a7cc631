// What the lunar mine takes from the drillable rocks' shared system: the
// first tile of each visible marker kind's picture and its palette bank
// (no tiles while that system is closed, so no marker is drawn).
#pragma once

#include <cstdint>

namespace systems::lunarmine::links {

// Marker kind index 0..2 (cells 126..128); -1 while the rocks hold no tiles.
int64_t shardrockTile(int64_t markerIndex);
int shardrockBank();

}  // namespace systems::lunarmine::links
