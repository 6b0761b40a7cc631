// Stalk'n'Stem, the two-headed trader of Wytchberg who sells the shrink
// module and runs its tutorial: a character with two looks (chosen when he
// is made, by the story), a talk zone that narrows while the shrink tutorial
// runs, and a line of his own the first time the player shrinks in it.
#pragma once

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl StalkNStemImpl;

// Bits of the save's wytchbergFlags he reads and writes.
enum WytchbergBits : uint16_t {
    wfShrinkTutorialStarted = 1u << 3,
    wfShrinkTutorialEnded = 1u << 4,
    wfShrunkLineShown = 1u << 6,
    wfSecondLook = 1u << 7,
};

// He wears his second look (chosen when he was made): his talk speaks with
// its avatar. False for any other actor.
bool hasSecondLook(const Actor* actor);

}  // namespace actors::npcs
