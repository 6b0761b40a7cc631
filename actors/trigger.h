// The trigger: an invisible rectangle that calls its entity's procedure once
// when a player walks into it (the level procedures and script starters of
// the levels hang on triggers). It is latched until every player has left
// it, and it waits while a script runs unless its entity lets it fire during
// scripts. triggerPlayerId tells the procedure which player set it off.
//
// Spawn parameter: bits 0-10 width, 16-27 height (pixels, centred on the
// entity point), bit 28 may fire while a script runs.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::trigger {

extern const systems::actors::ActorImpl TriggerImpl;

struct State {
    // The id of the player that set off the last trigger: 0 in one-player
    // play, that player's record id in two-player play.
    int64_t triggerPlayerId = 0;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& triggerPlayerId = state.triggerPlayerId;

void moduleInit();

}  // namespace actors::trigger
