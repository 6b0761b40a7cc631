// Text forms of the runner's gamepad enumerations.
#pragma once

#include <string_view>

#include "abi/velmo_abi.h"

namespace korri::private_::sdl::appcommon {

// "btnNone" .. "btnUiY"; the empty string for a value outside the enumeration.
std::string_view toString(hw::GamepadButton b);
std::string_view toString(int b);

}  // namespace korri::private_::sdl::appcommon
