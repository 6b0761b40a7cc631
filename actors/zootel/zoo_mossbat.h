// The zoo's moss bats (small, medium and large, each its own species):
// hang under their exhibit's ceiling until a player walks beneath, then
// flutter after the player for good, turning when the player passes to
// their other side and bouncing off the player without hurting anyone.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_mossbat {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooMossbatImpl;

enum ZooMossbatState : uint8_t { zmHanging = 0, zmFlying = 1, zmTurning = 2 };

inline constexpr int kVariants = 3;
// The captured-set bit of each variant.
inline constexpr int mossbatKindZooType[kVariants] = {9, 10, 11};
inline constexpr int64_t kTouchCooldown = 30;
inline constexpr int32_t kMaxSpeed = 448;

// The variant of an entity's parameter (bits 2-5).
constexpr uint32_t variantOf(uint32_t param) { return param >> 2 & 15; }

struct ZooMossbatData : creature::Creature {
    static constexpr const ActorImpl* kind = &ZooMossbatImpl;

    uint8_t variant = 0;
    creature::Vec2f knock = {};  // the push away from a touched player, decaying
};

ZooMossbatData& dataOf(Actor* bat);
// Changes the state with its body and animation.
void setState(Actor* bat, uint8_t state);
// The touch box: the body less the variant's margins (left and right
// swapped while it faces left), pixel edges. The margins may cross over (the
// small bat's top and bottom): the box is then met by a body reaching over
// both edges.
struct Edges {
    int64_t left, top, right, bottom;
};
Edges touchBoxOf(Actor* bat);
// A body meets the touch box.
bool touches(Actor* bat, const drune::types::Body& body);

}  // namespace actors::zoo_mossbat
