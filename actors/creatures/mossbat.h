// The moss bat: hangs from a ceiling until a player passes below it, then
// flies after the nearest player with a jittery, damped flight and bumps
// into players. Three sizes (variants 0 small, 1 medium, 2 large, capture
// species 9, 10, 11): a killed medium or large bat splits into two bats of
// the next smaller size; a killed small one is gone for good. Only the large
// one hurts on contact, the smaller ones push; only the small ones count a
// kill. Medium and large bats shrink into a small one. While a script runs
// the bats flee and those beyond the spawner's bounds vanish. Drawn beneath
// everything else of the frame (the delayed-draw queue).
//
// A bat split from another keeps its first ancestor's spawner record as its
// parent and counts in that record's disabled count while it lives, so the
// spawner brings the big bat back only once every bat of the tree is gone
// (a small bat shrunk from a split one counts too).
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "systems/spawners.h"

namespace actors::mossbat {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl MossbatImpl;

enum MossbatState : uint8_t { msHanging = 0, msFlying = 1, msTurning = 2, msHurt = 4 };

inline constexpr int kVariants = 3;
inline constexpr uint32_t kFlags = 0x40034;
inline constexpr uint32_t kStartFlying = 1u << 22;
inline constexpr uint32_t kStartCapturable = 1u << 23;
inline constexpr uint32_t kNoParent = 0xFFFF;  // in bits 6-21: a bat of no record

// spawnParam of a bat of a variant, with its parent record's index.
constexpr uint32_t batParam(uint32_t variant, uint32_t parentIndex = kNoParent, bool flying = false) {
    return (parentIndex & 0xFFFF) << 6 | (variant & 15) << 2 | (flying ? kStartFlying : 0u);
}

struct MossbatData : creature::Creature {
    static constexpr const ActorImpl* kind = &MossbatImpl;

    creature::Vec2f knock = {};  // a second velocity that decays by itself
    uint8_t variant = 0;
    systems::spawners::Spawner* parent = nullptr;  // the record of the bat it split from
};

extern const creature::Kind kMossbatKinds[kVariants];

MossbatData& dataOf(Actor* bat);
// The hurt box: the sprite's box less the variant's margins (left and right
// swapped when it faces left), pixels as a body.
drune::types::Body hurtBoxOf(Actor* bat);
// What the spawner's records look like to the test of a split.
systems::spawners::Spawner* parentOf(Actor* bat);

}  // namespace actors::mossbat
