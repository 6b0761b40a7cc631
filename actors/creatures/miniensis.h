// The small forms of the ensis and its alpha, made by the shrink shot in the
// record of the creature that was shrunk. A small form wanders like its big
// form but never looks for anyone and never leaps; it hurts only a shrunk
// player, and a full-size player who stands on it presses it flat into the
// ground (carried down with it) in 12 frames. The shrunk player may ride a
// mini ensis but not a mini alpha. Killed (no shards, no capture), the
// record brings the big form back after its respawn delay.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::miniensis {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl MiniEnsisImpl;
extern const ActorImpl MiniEnsisAlphaImpl;
extern const creature::Kind kMiniEnsis;
extern const creature::Kind kMiniEnsisAlpha;

enum MiniState : uint8_t {
    msIdle = 0,
    msWalk = 1,
    msRidden = 2,    // a shrunk player stands on it
    msSquashed = 3,  // a full-size one presses it flat
    msHurt = 4,      // the alpha's
};

inline constexpr int64_t kHealth = 6;
inline constexpr int32_t kFullScale = 256;
inline constexpr int32_t kBodyHeight = 12;
inline constexpr int32_t kRideOffset = 2;
inline constexpr uint32_t kFlags = 0x340A74;
inline constexpr uint32_t kAlphaFlags = 0x340A34;  // rideable only while its nearest player is full-size

struct MiniData : creature::Creature {
    bool turnPending = false;
    int32_t scale = kFullScale;  // 256: as drawn; squashed: its height's share of 14 px
    int64_t rideThreshold = 0;
};

struct MiniEnsis : MiniData {
    static constexpr const ActorImpl* kind = &MiniEnsisImpl;
    static constexpr const creature::Kind* shape = &kMiniEnsis;
};
struct MiniEnsisAlpha : MiniData {
    static constexpr const ActorImpl* kind = &MiniEnsisAlphaImpl;
    static constexpr const creature::Kind* shape = &kMiniEnsisAlpha;
};

// The record of either kind.
MiniData& dataOf(Actor* a);
// The end of a small form: its record waits to bring the big form back, a
// small splat, sound 57, gone.
void die(Actor* mini);
// The ride box's top, pixels.
int64_t getRideTop(Actor* mini);

}  // namespace actors::miniensis
