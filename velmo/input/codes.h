// Conversions between the game's gamepad enumerations and SDL's, the
// controller-type table and the axis normalisation. Pure: no SDL calls.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"

namespace velmo::input {

// ControllerType values stored in Gamepad::controllerType.
enum ControllerType : uint8_t {
    ctUnknown = 0,
    ctOther,
    ctXbox360,
    ctXboxOne,
    ctPs3,
    ctPs4,
    ctPs5,
    ctSwitchPro,
    ctJoyConLeft,
    ctJoyConRight,
    ctJoyConPair,
};

inline constexpr int kSdlButtonInvalid = -1;
inline constexpr int kSdlAxisInvalid = -1;
inline constexpr int kSdlButtonLast = 20;  // SDL_CONTROLLER_BUTTON_TOUCHPAD

// Stick and trigger directions count as held beyond this deflection.
inline constexpr double kStickThreshold = 0.34;

// A GamepadButton as the SDL game controller button to read; the UI buttons
// follow the printed labels, which Nintendo layouts swap.
constexpr int toSdlButton(int button, bool nintendoLayout) {
    switch (button) {
        case hw::btnUiA: return nintendoLayout ? 1 : 0;
        case hw::btnUiB: return nintendoLayout ? 0 : 1;
        case hw::btnUiX: return nintendoLayout ? 3 : 2;
        case hw::btnUiY: return nintendoLayout ? 2 : 3;
        default: break;
    }
    int sdl = button - 1;
    return (sdl < 0 || sdl > kSdlButtonLast) ? kSdlButtonInvalid : sdl;
}

constexpr int toSdlAxis(int axis) {
    return (axis <= hw::axisNone || axis >= hw::axisCount) ? kSdlAxisInvalid : axis - 1;
}

// SDL's positional buttons A .. MISC1 as btnA .. btnMisc1; anything else is btnNone.
constexpr hw::GamepadButton toKorriButton(int sdlButton) {
    auto b = static_cast<uint8_t>(sdlButton);
    return b <= 15 ? static_cast<hw::GamepadButton>(b + 1) : hw::btnNone;
}

constexpr hw::GamepadAxis toKorriAxis(int sdlAxis) {
    return (sdlAxis >= 0 && sdlAxis <= 5) ? static_cast<hw::GamepadAxis>(sdlAxis + 1) : hw::axisNone;
}

// SDL_GameControllerType 0..13 as a ControllerType; anything else is ctUnknown.
inline constexpr uint8_t kControllerTypeMap[14] = {
    ctUnknown, ctXbox360, ctXboxOne, ctPs3,     ctPs4,        ctSwitchPro,   ctOther,
    ctPs5,     ctOther,   ctOther,   ctOther,   ctJoyConLeft, ctJoyConRight, ctJoyConPair,
};

constexpr uint8_t toControllerType(int sdlType) {
    return (sdlType < 0 || sdlType > 13) ? uint8_t{ctUnknown} : kControllerTypeMap[sdlType];
}

constexpr bool hasNintendoLayout(uint8_t controllerType) {
    return controllerType >= ctSwitchPro && controllerType <= ctJoyConPair;
}

// Name logged for an SDL controller type when a pad is added; empty beyond 7.
const char* controllerTypeName(int sdlType);

// A raw SDL axis value as -1.0 .. 1.0 (float arithmetic, as the game sees it).
constexpr float normaliseAxis(int16_t raw) {
    return static_cast<float>(2 * int32_t{raw} + 65536) / 65535.0f - 1.0f;
}

// The derived direction buttons btnLeftStickUp .. btnRightTrigger: which axis
// and which side of it holds each one.
struct StickButtonAxis {
    hw::GamepadAxis axis;
    float sign;
};
inline constexpr hw::GamepadButton kFirstStickButton = hw::btnLeftStickUp;
inline constexpr StickButtonAxis kStickButtonAxes[10] = {
    {hw::axisLeftY, -1.0f},  {hw::axisLeftY, 1.0f},        {hw::axisLeftX, -1.0f},
    {hw::axisLeftX, 1.0f},   {hw::axisRightY, -1.0f},      {hw::axisRightY, 1.0f},
    {hw::axisRightX, -1.0f}, {hw::axisRightX, 1.0f},       {hw::axisLeftTrigger, 1.0f},
    {hw::axisRightTrigger, 1.0f},
};

}  // namespace velmo::input
