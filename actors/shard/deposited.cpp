// Payments: shards that fly in an arc between a character and the player,
// and the script step that sends them.
#include <algorithm>

#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "actors/shard/shard_internal.h"
#include "actors/shard/sprites.h"
#include "drune/systems/camera.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace actors::shard {

namespace {

using namespace detail;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int32_t kPx = 256;
constexpr int64_t kCounterFrames = 80;
// The end of the path is 256 so that the shift by 8 in update lands exactly on the end point. At
// 14 a step, 18 updates reach 252, the 19th is clamped to 256 and the 20th settles the value.
constexpr int32_t kArrived = 256;
constexpr int32_t kStep = 14;
constexpr int32_t kFrontAfter = 113;  // past this the shard flies in front (priority 1)
constexpr uint8_t kLayer = 110;
constexpr int kMostShards = 25;

struct Deposited {
    static constexpr const ActorImpl* kind = &DepositedShardImpl;
    OBJ_ATTR obj = {};
    int32_t t = 0;  // 0 .. 256 along the way
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;  // 24.8
    // The first update makes this -652 and lifts the sprite by as much. The lift peaks at -3652,
    // about 14 pixels, on the 11th update, and between 5 and 6 pixels are left when the path ends
    // on the 19th.
    int32_t arcVel = -716;
    int32_t arcOffset = 0;  // 24.8, moves only the sprite
    int64_t value = 1;
    uint8_t toPlayer = 0;
    int64_t frame = 0;
};

const char* getName() { return "DepositedShard"; }

void create(Actor* actor, uint32_t) {
    Deposited& d = startData<Deposited>(actor);
    // The path is kept in centre points, so it is stored before the body moves to its top-left;
    // update takes off half the body's size again.
    d.startX = d.endX = actor->body.x;
    d.startY = d.endY = actor->body.y;
    actor->body.x -= 4 * kPx;
    actor->body.y -= 4 * kPx;
    actor->body.w = actor->body.h = 7;
    d.frame = korri::utils::randomBelow(16);
    actor->layer = kLayer;
}

void destroy(Actor*) {}

void update(Actor* actor) {
    Deposited& d = dataOf<Deposited>(actor);
    if (d.t == kArrived) {
        const Vec2i c = bodyCentre(actor->body);
        const int64_t value = d.value;
        const bool toPlayer = d.toPlayer;
        createSparkle(c.x, c.y);
        if (toPlayer)
            collectShard(value, kCounterFrames);
        else
            spendShard(value, kCounterFrames);
        playShardSound();
        systems::actors::destroyActor(actor);
        return;
    }
    if (d.arcOffset <= 0) {
        d.arcVel += 64;
        d.arcOffset += d.arcVel;
    }
    d.t = std::min(d.t + kStep, kArrived);
    // The product is 64-bit because a 24.8 distance times 256 leaves 32 bits from 32768 pixels on.
    actor->body.x = d.startX + static_cast<int32_t>((int64_t{d.endX} - d.startX) * d.t >> 8) - actor->body.w * kPx / 2;
    actor->body.y = d.startY + static_cast<int32_t>((int64_t{d.endY} - d.startY) * d.t >> 8) - actor->body.h * kPx / 2;
}

void draw(Actor* actor) {
    const Deposited& d = dataOf<Deposited>(actor);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x;
    const int32_t y = ((actor->body.y + d.arcOffset) >> 8) - camera.y;
    if (x < -8 || x > 319 || y < -8 || y > 179) return;
    sprites::put(sprites::k8x8, x, y, shardTid + static_cast<int32_t>(d.frame), d.t > kFrontAfter ? 1 : 2,
                 shardBank());
}

void nothing(Actor*) {}

// Matches on the impl alone, so shards sent by another payment count as well.
bool anyDepositedShard() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &DepositedShardImpl) return true;
    return false;
}

}  // namespace

constexpr ActorImpl DepositedShardImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = nothing,
    .resume = nothing,
};

// The balance does not change here but when the shard lands. Null when no actor could be made, so
// the caller must keep the value.
Actor* createDepositedShard(Vec2f start, Vec2f end, int64_t value, bool toPlayer) {
    Actor* a = systems::actors::createImpl(&DepositedShardImpl, start, 0);
    if (!a) return nullptr;
    Deposited& d = dataOf<Deposited>(a);
    d.endX = end.x;
    d.endY = end.y;
    d.value = value;
    d.toPlayer = toPlayer;
    return a;
}

void Actor_Payment(Actor* actor, uint64_t amount, bool toPlayer) {
    if (!actor) return;
    // Both ends are fixed before the first wait: later movement does not bend the path, and the
    // actor is not read again once the script has yielded.
    const Vec2i a = bodyCentre(actor->body);
    const Vec2f actorPoint = {a.x * kPx, (a.y - 5) * kPx};
    const Vec2i p = systems::player::state.center;
    const Vec2f playerPoint = {p.x * kPx, p.y * kPx};
    const Vec2f start = toPlayer ? actorPoint : playerPoint;
    const Vec2f end = toPlayer ? playerPoint : actorPoint;
    // 20 goes out as 6, 6, 6 and 2. 174 would need 29 shards, so 25 carry 150 and 24 remain; 175
    // fits exactly as 25 shards of 7.
    const uint64_t each = amount < 175 ? 6 : amount / 25;
    uint64_t remaining = amount;
    for (int n = 0; remaining > 0 && n < kMostShards; ++n) {
        systems::cutscene::wait(3);
        const uint64_t value = std::min(each, remaining);
        // A shard the full pool cannot make stays in the remainder.
        if (createDepositedShard(start, end, static_cast<int64_t>(value), toPlayer)) remaining -= value;
    }
    // Yields at least once, then until the last shard has landed, so the remainder is settled
    // after the values in flight.
    do systems::cutscene::yieldSafe();
    while (anyDepositedShard());
    if (toPlayer)
        collectShard(static_cast<int64_t>(remaining), kCounterFrames);
    else
        spendShard(static_cast<int64_t>(remaining), kCounterFrames);
}

}  // namespace actors::shard
