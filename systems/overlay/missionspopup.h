// What the title reads of the two-player missions popup: the procedure it
// runs at the moment of a start, and the mission and level chosen. The popup
// itself is a stand-in of the overlay's popups until it lands: player one's
// confirm or pause starts the current mission (missions::currentMissionId),
// cancel or abort backs out.
#pragma once

#include <cstdint>

namespace systems::overlay::missionspopup {

using Proc = void (*)();

struct State {
    Proc onCompleteStart = nullptr;  // run once at the start input, set by the caller
    int64_t selectedMultiplayerMission = 0;
    uint32_t selectedMultiplayerLevel = 0;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& onCompleteStart = state.onCompleteStart;
inline constexpr auto& selectedMultiplayerMission = state.selectedMultiplayerMission;
inline constexpr auto& selectedMultiplayerLevel = state.selectedMultiplayerLevel;

void moduleInit();

}  // namespace systems::overlay::missionspopup
