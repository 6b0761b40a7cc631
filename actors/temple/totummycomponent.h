// A totem component: the picture of one of the three stacked stones of a
// temple totem (base, middle, head) that the totem puzzle turns a quarter
// turn at a time. It shows the turning frame the totem system gives it,
// nudged sideways as a turn settles, and glows in the solved colours while
// it rests on its target.
//
// Spawn parameter: bits 10-11 the component (0 base, 1 middle, 2 head);
// bits 12-13 the set (0 = A, 1 = B).
#pragma once

#include "systems/actors.h"

namespace actors::totummycomponent {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TotummyComponentImpl;

// The component is drawn in two halves, left and right; the head is one
// picture only.
bool objRightActive(int component);

// What tests read of a component.
struct Component {
    int64_t set;
    uint8_t component;
    uint16_t leftGraphic, rightGraphic;
    uint32_t leftWord, rightWord;  // tile words: first tile, priority, bank
    int64_t normalBank, solvedBank;
};
Component componentOf(Actor* actor);

}  // namespace actors::totummycomponent
