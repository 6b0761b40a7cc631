// The keycard reader on the industrial zone's wall: talked to like a
// character (its script takes the access cards the player holds), with a
// two-frame blink of its own, for the single player only, and no longer
// talkable once all four cards are handed over.
#pragma once

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl AccessReaderImpl;

}  // namespace actors::npcs
