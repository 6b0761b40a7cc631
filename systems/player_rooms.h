// Room discovery from the player's centre.
//
// Stand-in for the room part of the player system's centre update, until the
// player system lands and calls the same steps itself.
#pragma once

#include <cstdint>

namespace systems::player {

// Marks the room of the cell under the centre (pixels) discovered for the
// current level, and runs the mapping achievement check when the level's
// discovered-room set changed.
void updateRoomDiscovery(int32_t centerX, int32_t centerY);

}  // namespace systems::player
