// The player's own script: the teleport back to the parked ship, which the
// player starts by holding the return key in a level that allows it. In the
// lunar mine it takes the player out of the shift instead: the day's quota
// counts as missed and the mine starts again.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::playerscripts {

void TeleportToShip(drune::lib::lcoro::Coro&);

}  // namespace scripts::playerscripts
