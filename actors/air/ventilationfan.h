// A ventilation fan: a spinning 32 x 32 fan facing left or right that blows
// air particles out of its face and pushes the players in its stream. The
// push raises a player's horizontal knockback toward a target speed that
// falls off with the distance (or stays constant over the range), ramped in
// per player by a blend; the player's second form gets a gentler, clamped
// push; the simple rule instead adds a push that grows to the range and fades
// by twice the range.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::ventilation_fan {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl VentilationFanImpl;

// Parameter: bit 0 faces right; bits 2-10 the range (pixels); bits 15-22 the
// strength (units of 0.25 px a frame); bits 23-29 the acceleration (units of
// 4); bit 30 constant strength; bit 31 the simple rule.
constexpr uint32_t fanParam(bool right, uint32_t range, uint32_t strength, uint32_t accel, bool constant = false,
                            bool simple = false) {
    return (right ? 1u : 0u) | (range & 0x1FF) << 2 | (strength & 0xFF) << 15 | (accel & 0x7F) << 23 |
           (constant ? 1u << 30 : 0u) | (simple ? 1u << 31 : 0u);
}

bool facingLeft(Actor* fan);
// The player's body overlaps the fan's body widened by the range on its
// facing side (twice the range with the simple rule).
bool playerIsInRange(Actor* fan, int player);
// The ramped push on a player (nothing once a fan has blown that player this frame).
void blowPlayer(Actor* fan, int player);
// The simple rule's push.
void blowPlayerLegacy(Actor* fan, int player);

// What tests read of a fan.
struct Stream {
    int32_t range, strength, falloff, acceleration;  // 24.8; falloff 65,536 / range in pixels
    int32_t blend[2];                                // per player, 0..256
    bool constant, simple;
};
Stream streamOf(Actor* fan);

}  // namespace actors::ventilation_fan
