// The flower: a creature buried in the ground with only its leaves showing.
// A player who steps on it sets it off: it rustles for half a second, bursts
// up and bites whoever stands on it, then withdraws. It can be hurt only
// while it is up (a hit sends it back down at once), drops three shards
// when killed and can be captured when weakened (species 7). The shape it
// shares with the other creatures is actors/creature.h.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::flower {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl FlowerImpl;
extern const creature::Kind kFlower;

enum FlowerState : uint8_t {
    fsHidden = 0,
    fsHurt = 1,
    fsWarning = 2,
    fsUp = 3,
    fsWithdrawing = 4,
};

inline constexpr int64_t kHealth = 18;
inline constexpr int64_t kWarningTime = 30;
inline constexpr int64_t kUpTime = 40;
inline constexpr int64_t kHurtTime = 20;
inline constexpr int64_t kFirstBitingFrame = 4;  // of the burst
inline constexpr int kSpecies = 7;
// Hittable while up: shots, the slash, contact attacks, the drill.
inline constexpr uint32_t kUpFlags = systems::actors::afShootable | systems::actors::afSlashable |
                                     systems::actors::afHitByContact | systems::actors::afDrillDamage;

struct Flower : creature::Creature {
    static constexpr const ActorImpl* kind = &FlowerImpl;
    static constexpr const creature::Kind* shape = &kFlower;
};

}  // namespace actors::flower
