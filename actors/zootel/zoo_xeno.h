// The zoo's xeno, kept in the top exhibit: it wanders near the player with
// pauses and random turns, shies away from lit xeno lights, chases him and
// leaps at him when he stands higher up, and when it falls into a liquid it
// sinks and is removed. While it sinks it may become the capturable one. It
// never hurts the player, and shots glance off it.
//
// spawnParam: bit 0 faces left, bits 2-9 the first state.
#pragma once

#include <cstdint>

#include "actors/creatures/xenowork.h"

namespace actors::zoo_xeno {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooXenoImpl;

enum ZooXenoState : uint8_t {
    zxChasing = 2,
    zxWandering = 3,
    zxFleeing = 4,
    zxRecovering = 5,
    zxSinking = 8,
};

inline constexpr int kSpecies = 18;
inline constexpr uint32_t kFlags = 0x800;
inline constexpr uint8_t kLayer = 99;
inline constexpr int32_t kLeapVy = -1191;
inline constexpr uint32_t kHitBouncesOff = 4;

constexpr uint32_t param(uint8_t firstState, bool faceLeft = false) {
    return static_cast<uint32_t>(firstState) << 2 | (faceLeft ? 1u : 0u);
}

struct ZooXenoData : actors::xeno::work::Body {
    static constexpr const ActorImpl* kind = &ZooXenoImpl;
};

ZooXenoData& dataOf(Actor* a);
// The capture shot ready and charging: a sinking xeno may be marked.
bool mayCapture();

}  // namespace actors::zoo_xeno
