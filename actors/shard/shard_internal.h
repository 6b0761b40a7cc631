// What the shard kinds share: the players they fly to and are taken by,
// the shard sounds and the shard palette.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::shard::detail {

using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::Actor;

// The three shard sounds and the pitches the small shards play them at.
inline constexpr int32_t kShardSounds[3] = {115, 116, 117};
inline constexpr int32_t kShardSoundPitches[7] = {931, 962, 993, 1024, 1054, 1085, 1116};

// Strict overlap of two bodies (24.8 corners, pixel sizes).
bool bodiesOverlap(const Body& a, const Body& b);
// The player whose body overlaps `body` (player 1 before player 2 in
// two-player mode), or -1: none, or the first overlapping one is absent.
int collectingPlayer(const Body& body);

struct Target {
    int player;
    Vec2i centre;  // pixels
};
// The player a flying shard at `centre` goes to: the single player, or the
// nearer of the two by squared distance (player 1 on a tie).
Target nearestPlayer(Vec2i centre);
inline int64_t distanceSquared(Vec2i a, Vec2i b) {
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

inline Vec2i bodyCentre(const Body& b) { return {(b.x >> 8) + b.w / 2, (b.y >> 8) + b.h / 2}; }

// The shard palette's bank: the counter holds the palette while it is open.
int shardBank();

}  // namespace actors::shard::detail
