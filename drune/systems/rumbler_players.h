// Which players' rumble reaches the host: the players' switches, a module of
// its own so that the key bindings reader (and its fuzz target) builds
// without the rumbler system.
#pragma once

#include <cstdint>

namespace drune::systems::rumbler {

struct RumblePlayersState {
    // Bit p: player p's rumble is sent to the host. Both players on at load.
    uint8_t enabledRumblePlayerIds = 3;
    bool operator==(const RumblePlayersState&) const = default;
};
extern RumblePlayersState playersState;

inline constexpr auto& enabledRumblePlayerIds = playersState.enabledRumblePlayerIds;

void moduleInitPlayers();

}  // namespace drune::systems::rumbler
