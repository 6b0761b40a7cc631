/*
 * Looks up the name of an SDL controller type; a number outside 0 to 7, negative ones included,
 * gives an empty string, not null.
 */
#include "velmo/input/codes.h"

namespace velmo::input {

const char* controllerTypeName(int sdlType) {
    static constexpr const char* kNames[8] = {
        "CONTROLLER_TYPE_UNKNOWN", "CONTROLLER_TYPE_XBOX360",
        "CONTROLLER_TYPE_XBOXONE", "CONTROLLER_TYPE_PS3",
        "CONTROLLER_TYPE_PS4",     "CONTROLLER_TYPE_NINTENDO_SWITCH_PRO",
        "CONTROLLER_TYPE_VIRTUAL", "CONTROLLER_TYPE_PS5",
    };
    return (sdlType >= 0 && sdlType < 8) ? kNames[sdlType] : "";
}

}  // namespace velmo::input
