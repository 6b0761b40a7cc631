// What the heavy moving blocks (hard rocks, slide blocks) share when they
// shove a body out of their way: aside at most 7 px a frame, down from under
// them at most 12 px, and the crushing hit on an actor they pin to the map.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::heavyblock {

using drune::types::Body;
using systems::actors::Actor;

inline constexpr int32_t kMaxSidePush = 1792;  // 7 px a frame
inline constexpr int32_t kMaxDownPush = 3072;  // 12 px

inline int64_t leftOf(const Body& b) { return b.x; }
inline int64_t rightOf(const Body& b) { return b.x + b.w * 256; }
inline int64_t topOf(const Body& b) { return b.y; }
inline int64_t bottomOf(const Body& b) { return b.y + b.h * 256; }

// Pushes a body out of the block sideways, the way it sticks out, at most
// 7 px; its speed along x may no longer point into the block. True: a solid
// cell stopped it.
bool pushAside(Body& body, int32_t& vx, const Body& block);
// Down from under the block, at most 12 px (solid and one-way cells stop
// it). True: the map stopped it.
bool pushDown(Body& body, const Body& block);
// Writes the velocity a moving kind keeps as its first two words.
void setOwnVelocity(Actor* actor, int32_t vx, int32_t vy);
// A pinned actor is hit by the block: crushing, damage 99, no player; its
// shards stop bouncing so they do not spring out of the block.
void crush(Actor* actor, Actor* block);

}  // namespace actors::heavyblock
