/*
 * Turns gamepad button numbers into their names through one table indexed by the enumeration's
 * value. The enum overload goes through the int one, so both share its range check.
 */
#include "korri/private/sdl/appcommon.h"

namespace korri::private_::sdl::appcommon {
namespace {
// The order must follow the values of hw::GamepadButton; an entry left out would shift the names
// after it.
constexpr std::string_view kButtonNames[hw::btnCount] = {
    "btnNone",          "btnA",              "btnB",
    "btnX",             "btnY",              "btnBack",
    "btnGuide",         "btnStart",          "btnLeftStick",
    "btnRightStick",    "btnLeftShoulder",   "btnRightShoulder",
    "btnUp",            "btnDown",           "btnLeft",
    "btnRight",         "btnMisc1",          "btnLeftStickUp",
    "btnLeftStickDown", "btnLeftStickLeft",  "btnLeftStickRight",
    "btnRightStickUp",  "btnRightStickDown", "btnRightStickLeft",
    "btnRightStickRight", "btnLeftTrigger",  "btnRightTrigger",
    "btnUiA",           "btnUiB",            "btnUiX",
    "btnUiY",
};
}  // namespace

std::string_view toString(int b) { return b >= 0 && b < hw::btnCount ? kButtonNames[b] : std::string_view{}; }
std::string_view toString(hw::GamepadButton b) { return toString(static_cast<int>(b)); }

}  // namespace korri::private_::sdl::appcommon
