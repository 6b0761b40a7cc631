// The bridge: a retractable span across a gap. When its switch group comes
// on it extends piece by piece from both banks towards the middle, each
// piece's cells becoming one-way platforms as it slides out; when the group
// goes off it retracts the same way. The first extension outside a running
// script is shown by the script ActivateBridge (input locked, the camera on
// the bridge, shakes and a jingle).
//
// Spawn parameter: bits 11-15 switch group. The span runs from the bridge's
// own cell to the first solid cell on its right.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "systems/actors.h"

namespace actors::bridge {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl BridgeImpl;

enum BridgeState : uint8_t {
    bsRetracted = 0,
    bsWaiting = 1,  // for its cutscene
    bsExtending = 2,
    bsExtended = 3,
    bsRetracting = 4,
};

struct State {
    ActorRef currentBridge;  // the bridge ActivateBridge shows
    bool operator==(const State&) const = default;
};
extern State state;

// The cutscene of a bridge's first extension.
void ActivateBridge(drune::lib::lcoro::Coro& coro);

// What tests read of a bridge.
struct View {
    uint8_t state;
    int64_t length, half, progress, piece;
};
View viewOf(Actor* b);

void moduleInit();

}  // namespace actors::bridge
