// The places the story's scripts put characters at, for the feet census: each
// made in its level as its script makes it, from the scripts' own places
// (scripts/places.h) and steps.
#pragma once

#include <cstdint>
#include <span>

#include "systems/actors.h"

namespace feetprobe {

struct ScriptPlace {
    int32_t level;
    const systems::actors::ActorImpl* kind;
    const char* what;  // the script and the moment
    // The character made and placed as the script does (with `arg` where one
    // step serves several places); nil when it could not be.
    systems::actors::Actor* (*make)(int32_t arg);
    int32_t arg = 0;
    // "<way>: <reason>": held off the floor by design at this place, as a
    // kind's line says it for every one of the kind.
    const char* excuse = nullptr;
};

std::span<const ScriptPlace> scriptPlaces();

}  // namespace feetprobe
