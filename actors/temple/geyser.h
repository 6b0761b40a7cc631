// A water spout in the ground. When a player steps near it rumbles, throws
// up mist and erupts: the water column shoots up to its height, carries the
// player on its top, holds there and sinks back. A rider is thrown high when
// the column stops at the top, or gently when it has nearly sunk back.
//
// Spawn parameter: bits 2-10 eruption height in pixels; bits 11-17 idle time,
// 18-24 hold time and 25-31 the first state timer, in units of 8 frames.
// The water's top rests 32 px below the spawn point.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::geyser {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl GeyserImpl;

enum GeyserState : uint8_t { gsIdle = 0, gsWarning = 1, gsBurst = 2, gsRising = 3, gsHolding = 4, gsSinking = 5 };

inline constexpr int64_t kWarningTime = 30;
inline constexpr int32_t kHighLaunch = -1715, kSoftLaunch = -947;

// What tests read of a geyser.
struct Spout {
    uint8_t state;
    int64_t timer;
    int32_t velY, top, restTop, topTarget;
    bool riding[2];
};
Spout spoutOf(Actor* geyser);

// What every column of water that carries players does with them (the
// frogs' jets too). Taken in: mode 13, still and off any ride; the single
// player curled up, drawn over the water and shown.
void takeIntoColumn(int player);
// Thrown up out of it at vy (24.8 per frame; three quarters of it in the
// mini form), off the floor and unable to jump; the launch sound.
void throwFromColumn(int player, int32_t vy);

}  // namespace actors::geyser
