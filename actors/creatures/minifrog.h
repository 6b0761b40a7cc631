// The mini frog: the frog's small form, made only by the frog's shrink in
// the frog's record. It hops, swims and spouts a small jet after a hit as
// the frog does (actors/creatures/frog.h), and the mini form of the player
// can ride it; it cannot be petted or shrunk, and a full-size player who
// stands on it crushes it flat in 12 frames (no shards). Captured, it counts
// as the frog's species.
#pragma once

#include <cstdint>

#include "actors/creatures/frog.h"

namespace actors::minifrog {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl MiniFrogImpl;
extern const creature::Kind kMiniFrog;
extern const frog::Ways kMiniWays;

inline constexpr int64_t kHealth = 18;
inline constexpr uint32_t kFlags = 0x340274;
// The ride top below the body's top for a player in the mini form, by state.
inline constexpr int64_t dodaRovwellTops[12] = {2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0, 0};

struct MiniFrog : frog::FrogData {
    static constexpr const ActorImpl* kind = &MiniFrogImpl;
    static constexpr const creature::Kind* shape = &kMiniFrog;
};

// The body's top, lowered for a player in the mini form by the state's row.
int64_t getRideTop(Actor* mini);
// Crushed flat or shot down: its record waits 600 frames, a small splat,
// gone; no kill and no shards of its own.
void die(Actor* mini);

}  // namespace actors::minifrog
