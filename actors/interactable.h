// An invisible rectangle a player can use (a stand, a bed, a machine): while
// a player stands in it and may interact, and its entity's procedure offers
// a script, the talk arrow shows above it; interacting starts that script.
// Of two rectangles a player stands in, the one whose centre is nearer
// keeps the arrow.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "systems/actors.h"

namespace actors::interactable {

extern const systems::actors::ActorImpl InteractableImpl;

// The entity's procedure: the script to offer now, or none.
using OfferProc = drune::lib::lcoro::CoroProc (*)();

// The script it offered last (none before anything was offered).
drune::lib::lcoro::CoroProc offeredScript(systems::actors::Actor* actor);

}  // namespace actors::interactable
