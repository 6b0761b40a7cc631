// The tutorial circle: a 32 x 64 ring a hint script shows around the place
// it talks about; hidden otherwise.
//
// Spawn parameter: bit 0 mirrored.
#pragma once

#include "systems/actors.h"

namespace actors::tutorialcircle {

extern const systems::actors::ActorImpl TutorialCircleImpl;

struct State {
    bool isShown = false;  // set by the hint script while it shows the ring
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& isShown = state.isShown;

void moduleInit();

}  // namespace actors::tutorialcircle
