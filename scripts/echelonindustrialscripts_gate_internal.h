// Heaven's gate's pieces that the upper city's other scripts share: the
// darkness that falls over the gate before a spotlight opens, and the point
// over the gate the camera looks at.
#pragma once

#include <cstdint>

namespace scripts::echelonindustrialscripts::detail {

// The camera's point over the gate, pixels.
inline constexpr int32_t kGateTopX = 1024, kGateTopY = 704;

// The city goes dark (the spotlights closed, `spotlights` set up, the sound,
// the song paused, the dark blended in from full, a shake); a script opens
// the spotlight and lifts the dark afterwards.
void darknessSetUp(void (*spotlights)());
// Yields until the lifted dark is gone (its target set to 0 before), then
// puts the backdrop back.
void awaitDaylight();

}  // namespace scripts::echelonindustrialscripts::detail
