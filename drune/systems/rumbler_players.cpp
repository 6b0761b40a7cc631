#include "drune/systems/rumbler_players.h"

namespace drune::systems::rumbler {
uint8_t enabledRumblePlayerIds = 3;
}
