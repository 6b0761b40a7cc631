// The temple citizens of Totummy: the guards and the hint-givers of the
// totem puzzles, one kind whose place byte (variant) picks the animation and
// the script. They stand a layer under the other actors, copy a frame only as
// it begins, and hear the player 30 pixels to their left but 2 to their right.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl TotummyCitizenImpl;

// The animation of each variant 0..6.
extern const uint16_t totummyAnims[7];

}  // namespace actors::npcs
