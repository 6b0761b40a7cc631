// The no-walk box: an invisible rectangle a level places where the
// characters who follow the player must not walk through. It is obstructive,
// so the creatures that turn at obstructive actors turn at it too; the touch
// tests of trapdoors, breakable blocks, bamboo and splash triggers skip it.
// Its parameter gives its size (width bits 0-10, height bits 16-27 in
// pixels); it is centred on its entity's point.
#pragma once

#include "systems/actors.h"

namespace actors::npcnowalk {

extern const systems::actors::ActorImpl NpcNoWalkImpl;

// A live box overlapping the walker's body whose centre lies strictly ahead
// of the walker's centre in direction dir (-1 left, +1 right; 0 has no ahead).
bool blocksAhead(const systems::actors::Actor* walker, int dir);

}  // namespace actors::npcnowalk
