// The places the story's scripts put characters at, for the feet census: each
// character made in its level by its script's own steps (scripts/places.h),
// called through the ledger (probe/ledger.h), which holds the list to making
// and placing nothing itself; and, where the script sends it walking or lets
// it come down, measured once it has stopped.
#pragma once

#include <cstdint>
#include <span>

#include "drune/scenes.h"
#include "systems/actors.h"

namespace feetprobe {

struct ScriptPlace {
    // The level's scene; the game's table of level scenes gives its id.
    const drune::scenes::SceneObj* level;
    // The kind the steps make; the census holds the character made to it.
    const systems::actors::ActorImpl* kind;
    const char* what;  // the script and the moment
    // The character made and placed by the script's steps (with `arg` where
    // one step serves several places); nil when it could not be.
    systems::actors::Actor* (*make)(int32_t arg);
    int32_t arg = 0;
    // "<way>: <reason>": held off the floor by design at this place, as a
    // kind's line says it for every one of the kind.
    const char* excuse = nullptr;
    // The script sends it on its way (a walk, a ride up, a parachute): it is
    // measured once it has stopped. Each frame until then `goesOn`, when
    // there is one, is given the actor followed (nil once it is gone) and
    // answers the one to follow on (the Rudodir a parachute leaves, the
    // member who teleports onto the lift once it has risen).
    bool walks = false;
    systems::actors::Actor* (*goesOn)(systems::actors::Actor* followed, int32_t arg) = nullptr;
};

std::span<const ScriptPlace> scriptPlaces();

// The census's own plants (probe/planted_places.cpp): places whose
// characters are made or placed outside a step, each of which the ledger
// (probe/ledger.h) must name; and a plant's helper in a file of its own.
std::span<const ScriptPlace> plantedPlaces();
systems::actors::Actor* plantedGoonAt(drune::types::Vec2i at);

// The level id of a level's scene, by the game's table; -1 for none.
int32_t levelOf(const drune::scenes::SceneObj* scene);

}  // namespace feetprobe
