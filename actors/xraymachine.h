// The x-ray machine: scenery a crate walks into. A crate whose body
// overlaps the machine's body (the half of the picture on the side the
// machine faces) shows what is inside it and keeps its occupant in. Every
// machine draws the same picture from one shared block of sprite tiles.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::xraymachine {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl XrayMachineImpl;

// Machines holding the shared tiles and palette, and their sprite words.
struct State {
    uint16_t count = 0;
    prop::SpriteWords baseObj = {};  // 64 x 64, priority 1
    bool operator==(const State&) const = default;
};
extern State state;

void acquireXrayMachine();
void releaseXrayMachine();

void moduleInit();

}  // namespace actors::xraymachine
