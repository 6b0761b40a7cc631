// The clockwork key: a wind-up key set in a wall or a floor of the temple
// puzzle rooms. A shot that strikes it fast enough along its swing turns it
// forward or backward; a turn rotates chosen totem components (staggered by
// 4 frames each), steps chosen auxiliary counters of the totem puzzle, and
// sets, toggles or briefly holds a switch group.
//
// Spawn parameter: bit 0 a lying key turned the other way; bit 1 an upright
// key shown upside down; bits 2-6 switch group + 1 (0 none); bit 7 toggle the
// group instead of holding it; bits 10-12 and 13-15 the components of totem
// sets A and B to turn, 16-18 and 19-21 those of them that turn the other
// way; bits 24-27 the auxiliary counters to step; bit 31 a lying key.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::clockworkkey {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ClockworkKeyImpl;

enum KeyState : uint8_t { ksIdle = 0, ksForward = 1, ksBackward = 2 };

inline constexpr uint8_t kCooldown = 22;
inline constexpr uint8_t kHoldTime = 50;
// A shot slower than this along the swing only makes sparks (24.8 per frame).
inline constexpr int32_t kTurnSpeed = 512;

// Carries out a turn (ksForward, ksBackward) or goes idle.
void setState(Actor* key, uint8_t state);

// What tests read of a key.
struct Key {
    uint8_t state, orientation, cooldown, releaseTimer;
    uint16_t group, anim;
};
Key keyOf(Actor* key);

}  // namespace actors::clockworkkey
