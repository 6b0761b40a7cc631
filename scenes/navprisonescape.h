// The ship's escape from the prison moon, shown on the world map: the prison
// and the lower city become known and reachable, the map opens as a
// subscene over a black screen, the ship flies from the prison to the lower
// city (cloaked only close to the city) and that level starts.
#pragma once

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"

namespace scenes::navprisonescape {

extern const drune::scenes::SceneObj NavPrisonEscape;

// The lower city's level the flight ends in.
inline constexpr int32_t kArrivalLevel = 15;

// The scene's script: the flight from the prison to the lower city, then that level.
void NavPrisonEscapeScript(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::navprisonescape
