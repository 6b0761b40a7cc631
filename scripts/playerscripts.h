// The player's own script: the teleport back to the parked ship, which the
// player starts by holding the return key in a level that allows it. In the
// lunar mine it takes the player out of the shift instead: the day's quota
// counts as missed and the mine starts again.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::playerscripts {

void TeleportToShip(drune::lib::lcoro::Coro&);

// The hero leaves as a capture effect: the picture he shows this frame
// becomes a white silhouette at his centre that rises and shrinks away,
// with the freeze and the shake (the return to the ship, Petrias's warp).
void heroCaptureEffect();

// The end of a way back that starts a level again: that level's scene
// (when the table holds it), the player free again, the sounds cut at the
// scene change, a plain fade into it.
void restartLevel(int32_t level);

}  // namespace scripts::playerscripts
