// Three small pieces of the core-boss fight's second part, where the boss
// takes the player's abilities one at a time (the blaster, the jetpack, the
// shield) and the player wins each back:
//
// - the stolen item: the floating picture of what was just taken, made by
//   the scripts at the theft while the screen darkens (no spawn kind);
// - the altar exit: shows the missing item; touching it gives every ability
//   back and runs the level's recovery script once no script runs;
// - the bridge: a span whose picture changes from the fight's third phase.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::biggie {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl StolenPlayerItemImpl;
extern const ActorImpl BiggieAltarExitImpl;
extern const ActorImpl BiggieBridgeImpl;  // parameter bit 0: flip

// The item shown for the player's ability set: 0 the blaster, 1 the shield,
// 2 the jetpack; -1 for a set with none (all abilities, or two missing).
int64_t missingItem(uint8_t abilitySet);
// The stolen item drawn double-sized and squeezed (a matrix of 3072, 0, 0,
// 192), as it teleports away with its thief.
void squeezeStolenItem(Actor* stolen);
// What tests read.
int64_t itemOf(Actor* stolenOrAltar);
uint16_t bridgePicture(Actor* bridge);

}  // namespace actors::biggie
