// The small forms of the yaomo and its alpha, made by the shrink shot in
// the record of the creature that was shrunk. They wander, turn, see,
// charge, crash and get hurt like the yaomo with smaller numbers (the
// yaomo's own code, actors/creatures/yaomo.h), see every player, shrunk or
// not, and never sink. Their touch hurts only a shrunk player; a full-size
// one is knocked back and stops a charging one, and standing on one he
// squashes it flat in ten updates, going down with it. A shrunk player may
// ride a mini yaomo but not a mini alpha. Killed (no shards, no capture),
// the record brings the big form back after its respawn delay.
#pragma once

#include <cstdint>

#include "actors/creatures/yaomo.h"

namespace actors::miniyaomo {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl MiniYaomoImpl;
extern const ActorImpl MiniYaomoAlphaImpl;
extern const creature::Kind kMiniYaomo;
extern const creature::Kind kMiniYaomoAlpha;

inline constexpr uint8_t msSquashed = 7;
inline constexpr int64_t kHealth = 12;
inline constexpr uint32_t kFlags = 0x140254;
inline constexpr uint32_t kAlphaFlags = 0x140054;  // not carried by platforms
inline constexpr int32_t kBodyW = 18, kBodyH = 10;

struct MiniYaomo : yaomo::YaomoData {
    static constexpr const ActorImpl* kind = &MiniYaomoImpl;
    static constexpr const creature::Kind* shape = &kMiniYaomo;
};
struct MiniYaomoAlpha : yaomo::YaomoData {
    static constexpr const ActorImpl* kind = &MiniYaomoAlphaImpl;
    static constexpr const creature::Kind* shape = &kMiniYaomoAlpha;
};

// The record of either kind.
yaomo::YaomoData& dataOf(Actor* a);
// The sight check: the yaomo's, seeing every player.
bool checkSeenPlayer(Actor* mini, bool facingLeft);
// The end of a small form: its record waits 600 frames to bring the big
// form back, a small splat 4 px above its centre, sound 57, gone.
void die(Actor* mini);

}  // namespace actors::miniyaomo
