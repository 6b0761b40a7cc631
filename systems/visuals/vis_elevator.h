// The elevator shaft: the shaft wall racing past behind the lift, and, once
// the lift's finale starts, its colours turned half-way and a foreground of
// girders opening from the top of the screen as the camera rises.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_elevator_sys();

namespace systems::visuals::vis_elevator {

struct State {
    System* vis_elevator_sys = nullptr;
    uint8_t elevatorPhase = 0;        // 1: the finale (written by the lift's script)
    int16_t elevatorFGStartPos = 0;   // camera Y when the finale began
    int32_t elevatorFade = 0;         // 0..4096, toward 4096 during the finale
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& elevatorPhase = state.elevatorPhase;
inline constexpr auto& elevatorFGStartPos = state.elevatorFGStartPos;
inline constexpr auto& elevatorFade = state.elevatorFade;
extern const SystemProcs vis_elevator_sys_Procs;

void moduleInit();

}  // namespace systems::visuals::vis_elevator
