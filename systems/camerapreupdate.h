// A one-procedure system that calls its opener's procedure once a frame just
// before the camera updates (order 128, the camera's is 130): boss set pieces
// steer the camera with it. It lives until the scene's systems close.
#pragma once

#include "drune/systems.h"

namespace systems::camerapreupdate {

using Procedure = void (*)();

struct State {
    Procedure code = nullptr;  // called once a frame while the system is open
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& code = state.code;

void moduleInit();

}  // namespace systems::camerapreupdate

void openCameraPreUpdateSys(systems::camerapreupdate::Procedure procedure);
