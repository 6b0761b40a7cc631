/*
 * Shoves bodies out of a block's way with the world's own moves, which stop at the map, and deals
 * the killing hit. Both pushes return whether the map stopped the body, so a caller can tell a
 * pinned one.
 */
#include "actors/heavyblock.h"

#include <algorithm>
#include <cstring>

#include "actors/shard/shard.h"
#include "systems/hitinfo.h"
#include "systems/world.h"

namespace actors::heavyblock {

namespace {
namespace world = systems::world;
constexpr world::CellFlags kSolidMask = world::cfSolid, kFloorMask = world::cfSolid | world::cfOneWay;
constexpr int64_t kCrushDamage = 99;
}  // namespace

// The body must overlap the block: 3 px of overlap on its left side gives a push of -768, but a
// gap would pull it closer. A body sticking out on neither side stays put.
bool pushAside(Body& body, int32_t& vx, const Body& block) {
    int32_t push = 0;
    if (leftOf(body) < leftOf(block)) {
        push = -static_cast<int32_t>(std::min<int64_t>(rightOf(body) - leftOf(block), kMaxSidePush));
        vx = std::min(vx, 0);
    } else if (rightOf(block) < rightOf(body)) {
        push = static_cast<int32_t>(std::min<int64_t>(rightOf(block) - leftOf(body), kMaxSidePush));
        vx = std::max(vx, 0);
    }
    if (push == 0) return false;
    return world::moveX(body, push, kSolidMask) & kSolidMask;
}

bool pushDown(Body& body, const Body& block) {
    const int64_t down = std::min<int64_t>(bottomOf(block) - topOf(body), kMaxDownPush);
    if (down <= 0) return false;
    return world::moveY(body, static_cast<int32_t>(down), kFloorMask) & kFloorMask;
}

void setOwnVelocity(Actor* actor, int32_t vx, int32_t vy) {
    std::memcpy(actor->data, &vx, sizeof vx);
    std::memcpy(actor->data + 4, &vy, sizeof vy);
}

void crush(Actor* actor, Actor* block) {
    // Without a hit handler nothing happens, and the shards keep bouncing.
    if (!actor->impl || !actor->impl->hit) return;
    const systems::actors::HitInfo hit{.kind = systems::actors::hkKills, .source = block, .damage = kCrushDamage};
    actor->impl->hit(actor, &hit);
    shard::allShardsStopBouncing();
}

}  // namespace actors::heavyblock
