// The example actor kind, and the template for a new one: a hanging lantern
// whose flame flickers, that sways on its hook, and that goes dark when the
// lantern it hangs from is gone. Copy this folder's two files and the test
// beside them (tests/actors/example/) to start a kind; actors/README.md says
// what each part is for.
#pragma once

#include "systems/actors.h"

namespace actors::example {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl LanternImpl;

// Flag of the kind's own range: the flame burns.
inline constexpr uint32_t afLit = systems::actors::afKind<0>;

// Hangs `lantern` from `leader` (or from nothing, with nil): it goes dark in
// the first update after the leader is gone, even if its slot is reused.
void hangFrom(Actor* lantern, Actor* leader);
bool isLit(Actor* lantern);

}  // namespace actors::example
