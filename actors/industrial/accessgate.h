// A tall coloured barrier of the industrial levels that stays shut until
// its access card has been handed in at the reader. While shut it pushes
// the player back to its left and stops shots; the reader's script opens
// every gate whose card is in, with its animation and a shake; a gate whose
// card was handed in earlier stands open from the start.
//
// Spawn parameter: bit 0 horizontal flip; bits 2-8 the card number k (its
// card is pickup kind 10 + k; a card beyond the pickup table does not spawn).
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::accessgate {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl AccessGateImpl;

inline constexpr uint32_t kFirstCard = 10;  // pickup kind of card 0

// Shut with its card handed in.
bool canOpen(Actor* gate);
// Opens the gate when canOpen: its animation, a sound and a small shake.
void refreshState(Actor* gate);

// What tests read of a gate.
struct Gate {
    bool open;
    int64_t card;
    uint16_t anim;
    uint16_t frame;  // the graphic frame drawn
};
Gate gateOf(Actor* gate);

}  // namespace actors::accessgate
