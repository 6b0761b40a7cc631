/*
 * Defines the players' rumble switches, which the rumbler's update reads, and turns both on again
 * at module start.
 */
#include "drune/systems/rumbler_players.h"

#include "korri/modules.h"

namespace drune::systems::rumbler {

constinit RumblePlayersState playersState;

void moduleInitPlayers() { playersState = {}; }
WENDLE_MODULE(250, drune_systems_rumbler_players, moduleInitPlayers)
WENDLE_MODULE_STATE(drune_systems_rumbler_players, playersState)

}  // namespace drune::systems::rumbler
