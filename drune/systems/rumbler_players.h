// Which players' rumble reaches the host. Kept apart from the rumbler system
// until the rumbler's own state joins it.
#pragma once

#include <cstdint>

namespace drune::systems::rumbler {

// Bit p: player p's rumble is sent to the host. Both players on at load.
extern uint8_t enabledRumblePlayerIds;

}  // namespace drune::systems::rumbler
