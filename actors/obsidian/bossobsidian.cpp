// The boss block: dropped by the tentacle-core bosses, it falls, lands,
// slides when told to, pushes and crushes, and at a wall becomes a level
// block.
#include <algorithm>
#include <cstring>

#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/tentacore.h"
#include "actors/obsidian/obsidian_internal.h"
#include "actors/prop.h"
#include "actors/shard/shard.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::obsidian {

namespace {

namespace world = systems::world;
namespace cam = drune::systems::camera;
namespace mp = systems::multiplayer;
using drune::types::Body;
using systems::actors::HitInfo;

// Moves a 32 x 32 block in 24.8 fixed point and lets it shove or kill what it meets. An update
// picks the sideways speed from the state and adds gravity, then moves freely while above the
// fall-through row or against the level cells below it; in the second case players and then other
// actors are pushed. A wall met while sliding ends the actor, and a level block is created in its
// place. Tiles and colours are shared with the level blocks through the obsidian system's state,
// so creation and destruction must register and unregister one user.
constexpr int32_t kDropSpeed = 1536;
constexpr int32_t kGravity = 25;
constexpr int32_t kSlideSpeed = 1536;  // 6 px a frame
constexpr int32_t kSlideAccel = 102;
constexpr int32_t kHardLanding = 1024;
constexpr int32_t kMaxSidePush = 1792;  // 7 px a frame
constexpr int32_t kMaxUpDownPush = 3072;
constexpr int32_t kFlattening = 256;    // falling faster than this flattens
constexpr uint8_t kDeathSqueezed = 0;
constexpr uint8_t kDeathFlattened = 2;
constexpr int64_t kCrushDamage = 99;

struct BossObsidian {
    static constexpr const ActorImpl* kind = &BossObsidianImpl;

    int32_t velX = 0;  // 24.8 a frame; first, as rideable kinds keep them
    int32_t velY = kDropSpeed;
    uint8_t direction = sdTowardsPlayer;
    uint8_t state = bsResting;
    // Goes up by one in every update that ends on a floor and is not reset when the block leaves
    // it.
    int64_t groundFrames = 0;
    int64_t fallThroughHeight = 0;  // pixel row; above it the block passes through everything
};

BossObsidian& boss(Actor* a) { return systems::actors::dataOf<BossObsidian>(a); }

// Relies on the order of BossState: resting and sliding come before bsStopped, so a block lying
// still on the floor is hot too.
bool hot(const BossObsidian& b) { return b.state < bsStopped; }

// The shared bank is -1 while no graphics are held; it is raised to 0 so that the sprite words get
// a valid bank number.
int ownBank(const BossObsidian& b) {
    return hot(b) && state.altPalId != kNoPalette ? state.altPalId : std::max<int>(state.bank, 0);
}

// Without a bank of their own the hot colours take the shared one, and
// every block on screen glows with them.
void showColours(const BossObsidian& b) {
    if (state.altPalId != kNoPalette) return;
    detail::writeSharedColours(hot(b) ? detail::hotColours() : detail::regularColours());
}

int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// Clamps at the target instead of overshooting: 1500 with target 1536 and step 102 gives 1536, not
// 1602.
int32_t approach(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// The width is in pixels and the position in 24.8, so half the width is w * 128: 32 gives 4096,
// which is 16 px.
int64_t centreX(const Body& b) { return b.x + b.w * 128; }
int64_t leftOf(const Body& b) { return b.x; }
int64_t rightOf(const Body& b) { return b.x + b.w * 256; }
int64_t topOf(const Body& b) { return b.y; }
int64_t bottomOf(const Body& b) { return b.y + b.h * 256; }

void rumble() { drune::systems::rumbler::setRumble(state.obsidianRumble, 153, 25, 5, 0); }

// ---- the slots

const char* getName() { return "BossObsidian"; }

// The position is taken as the top-left corner, unlike the level block's create, which takes a
// centre. addUser has to come before showColours, because the colours are not written while no
// shared bank is held.
void create(Actor* a, uint32_t) {
    BossObsidian& b = systems::actors::startData<BossObsidian>(a);
    a->body.w = a->body.h = kSize;
    a->flags = kBossFlags;
    detail::addUser();
    drune::audio::playSound(detail::kSfxHeavy);
    showColours(b);
}

// Players still riding the block are let go, so that no ride handle points at a destroyed actor.
void destroy(Actor* a) {
    detail::dropUser();
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() == a) p.ride = {};
    }
}

void nothing(Actor*) {}

// The shared bank may have been given up and taken again during the suspension, so the colours for
// the current state are written once more.
void resume(Actor* a) { showColours(boss(a)); }

// An explicit direction wins. Otherwise a block already moving keeps its heading, so a player
// crossing over it cannot turn it round; from a standstill it heads for the first player, and
// equal centres count as right.
bool slidesRight(const Actor* a, const BossObsidian& b) {
    if (b.direction == sdLeft) return false;
    if (b.direction == sdRight) return true;
    if (b.velX != 0) return b.velX > 0;
    return centreX(mp::mplayerBody(0)) >= centreX(a->body);
}

// Stopped by a wall while sliding: a level block takes its place.
void stopAtWall(Actor* a, BossObsidian& b) {
    cam::bounceAmount = {sign(b.velX), 0};
    cam::bounceFrame = 0;
    rumble();
    b.state = bsStopped;
    a->flags = (a->flags & ~systems::actors::afArmoured) | systems::actors::afDrillable;
    drune::audio::playSound(detail::kSfxThud);
    showColours(b);
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() != a) continue;
        // A quarter of the slide speed: 1536 becomes 384, or 1.5 px a frame, in the direction of
        // the slide.
        const int32_t shove = b.velX * 64 >> 8;
        p.knockbackVel.x += shove;
        p.vel.x += shove;
    }
    // The level block's create subtracts 16 px from its position, so the centre is passed here.
    const Vec2f at = {a->body.x + 16 * 256, a->body.y + 16 * 256};
    // The replacement is requested before this block goes, so the count of shared users need not
    // drop to zero in between. Its parameter decodes to event 0, so breaking it later tells no
    // story event.
    systems::actors::createImpl(&ObsidianImpl, at, kStoppedBossParam);
    systems::actors::destroyActor(a);
}

// A player that rides it goes along; one it meets is pushed out sideways,
// dies when a wall stops that, is pushed down from under it, and is
// flattened on the floor under a falling block.
void pushPlayers(Actor* a, const BossObsidian& b, Vec2f moved) {
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() == a) {
            // Riders take the block's own movement and skip the overlap tests below, which would
            // push them off.
            mp::mplayerMoveBy(i, moved);
            continue;
        }
        if (!mp::mplayerIsAffectable(i) || !prop::overlaps(p.body, a->body)) continue;
        const bool left = centreX(p.body) < centreX(a->body);
        // How far the two bodies overlap from the player's side: a player whose right edge is at
        // 104 px against a block starting at 100 px is moved 4 px left. The cap of 7 px exceeds
        // the top slide speed of 6 px, so the push can keep up with a sliding block.
        const int64_t depth = left ? rightOf(p.body) - leftOf(a->body) : rightOf(a->body) - leftOf(p.body);
        const int32_t push = static_cast<int32_t>(std::min<int64_t>(depth, kMaxSidePush));
        // Removes just the part of the speed that leads back into the block; speed away from it is
        // kept.
        p.vel.x = left ? std::min(p.vel.x, 0) : std::max(p.vel.x, 0);
        if (world::moveX(p.body, left ? -push : push, world::cfSolid) & world::cfSolid) {
            mp::mplayerDie(i, kDeathSqueezed, a);
            continue;
        }
        if (bottomOf(p.body) > bottomOf(a->body)) {
            p.vel.y = std::max(p.vel.y, 0);
            const int64_t down = std::min<int64_t>(bottomOf(a->body) - topOf(p.body), kMaxUpDownPush);
            if (down > 0) world::moveY(p.body, static_cast<int32_t>(down), world::cfSolid | world::cfOneWay);
        }
        // Tested after the sideways push, so a player who was moved clear survives. With 10 px of
        // overlap and a push of 7, 3 px remain, which is more than the 1 px tolerance. A landed
        // block has velY 0 and cannot flatten.
        const bool within = bottomOf(a->body) > topOf(p.body) && bottomOf(a->body) <= bottomOf(p.body);
        const bool under = leftOf(a->body) < rightOf(p.body) - 256 && rightOf(a->body) > leftOf(p.body) + 256;
        if (p.onFloor && b.velY > kFlattening && within && under) mp::mplayerDie(i, kDeathFlattened, a);
    }
}

// Writes the first eight bytes of the actor's data, so it may be used only on kinds that keep
// their x and y speeds there as two 32-bit values.
void setOwnVelocity(Actor* o, int32_t vx, int32_t vy) {
    std::memcpy(o->data, &vx, sizeof vx);
    std::memcpy(o->data + 4, &vy, sizeof vy);
}

// Actors that heavy blocks push: aside while it slides, else onto it or
// down under it; one pinned against the scenery is crushed.
void pushActors(Actor* a, const BossObsidian& b) {
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o == a || !o->impl || !(o->flags & systems::actors::afPushedByBlocks)) continue;
        if (!prop::overlaps(o->body, a->body)) continue;
        const prop::Vec2i v = prop::ownVelocity(o);
        // The position before the push is kept because scenery may cut the move short; a player
        // riding the actor is moved by the distance really travelled.
        const int32_t beforeX = o->body.x, beforeY = o->body.y;
        bool blocked;
        if (b.velX != 0) {
            const bool left = centreX(o->body) < centreX(a->body);
            const int64_t depth = left ? rightOf(o->body) - leftOf(a->body) : rightOf(a->body) - leftOf(o->body);
            const int32_t push = static_cast<int32_t>(std::min<int64_t>(depth, kMaxSidePush));
            setOwnVelocity(o, left ? std::min(v.x, 0) : std::max(v.x, 0), v.y);
            blocked = world::moveX(o->body, left ? -push : push, world::cfSolid) & world::cfSolid;
        } else if (topOf(o->body) < topOf(a->body)) {
            setOwnVelocity(o, v.x, std::min(v.y, 0));
            o->flags |= systems::actors::afCarried;
            const int64_t up = std::min<int64_t>(bottomOf(o->body) - topOf(a->body), kMaxUpDownPush);
            // One-way cells are passed to the move, but only solid ones count as pinning the actor
            // on the way up. On the way down, in the next branch, both kinds do.
            blocked = world::moveY(o->body, static_cast<int32_t>(-up), world::cfSolid | world::cfOneWay) & world::cfSolid;
        } else if (bottomOf(o->body) > bottomOf(a->body)) {
            setOwnVelocity(o, v.x, std::max(v.y, 0));
            const int64_t down = std::min<int64_t>(bottomOf(a->body) - topOf(o->body), kMaxUpDownPush);
            blocked = world::moveY(o->body, static_cast<int32_t>(down), world::cfSolid | world::cfOneWay) &
                      (world::cfSolid | world::cfOneWay);
        } else {
            // The actor lies wholly within the block's height while the block has no sideways
            // speed, so there is no side to push it to.
            continue;
        }
        const int rider = mp::mplayerRiding(o);
        if (rider >= 0) mp::mplayerMoveBy(rider, {o->body.x - beforeX, o->body.y - beforeY});
        if (blocked && o->impl->hit) {
            const HitInfo crush{.kind = systems::actors::hkKills, .source = a, .damage = kCrushDamage};
            o->impl->hit(o, &crush);
            shard::allShardsStopBouncing();
        }
    }
}

void update(Actor* a) {
    BossObsidian& b = boss(a);
    if (b.state == bsSliding) {
        // Zero speed marks the first sliding update; approach makes it 102 or -102 straight after,
        // so the sound plays once per slide.
        if (b.velX == 0) drune::audio::playSound(detail::kSfxHeavy);
        const bool right = slidesRight(a, b);
        b.velX = approach(b.velX, right ? kSlideSpeed : -kSlideSpeed, kSlideAccel);
    } else {
        b.velX = 0;
    }
    // Gravity is added on the floor as well, so that the downward move tests the floor in each
    // update. That speed of 25 is zeroed again on contact and stays far below a hard landing.
    b.velY += kGravity;
    // Compares the top edge, not the bottom. Above the row the block meets no cells and pushes
    // nobody.
    if ((a->body.y >> 8) < b.fallThroughHeight) {
        a->body.x += b.velX;
        a->body.y += b.velY;
        return;
    }
    const int32_t beforeX = a->body.x >> 8, beforeY = a->body.y >> 8;
    const world::CellFlags sideways = world::moveX(a->body, b.velX, world::cfSolid);
    const world::CellFlags downwards = world::moveY(a->body, b.velY, world::cfSolid | world::cfOneWay);
    if (sideways & world::cfSolid) {
        // Adding 4 px before cutting to 8 px steps rounds to the nearest: 203 px becomes 200 and
        // 204 px becomes 208.
        a->body.x = ((a->body.x + 4 * 256) >> 11) << 11;  // the nearest multiple of 8 px
        if (b.state == bsSliding) {
            stopAtWall(a, b);
            return;
        }
        b.velX = 0;
    }
    if (downwards & (world::cfSolid | world::cfOneWay)) {
        // velY still holds the impact speed here, so this test must come before it is zeroed.
        if (b.velY > kHardLanding) {
            cam::bounceAmount = {0, 1};
            cam::bounceFrame = 0;
            drune::audio::playSound(detail::kSfxThud);
            rumble();
        }
        ++b.groundFrames;
        b.velY = 0;
    }
    // Built from whole pixel positions, so riders keep step with the drawn block: going from 10.75
    // to 11.25 px counts as a full pixel, 256.
    const Vec2f moved = {((a->body.x >> 8) - beforeX) * 256, ((a->body.y >> 8) - beforeY) * 256};
    pushPlayers(a, b, moved);
    pushActors(a, b);
    // Another block that stopped at a wall may have put the regular colours into the shared bank,
    // so a hot block writes its own again.
    if (hot(b)) showColours(b);
}

void draw(Actor* a) {
    const BossObsidian& b = boss(a);
    const prop::Vec2i s = prop::screenOf(a);
    // Bit 1 of the timer shows the effect for two frames out of every four. It is drawn before the
    // tests for held tiles and screen bounds, so those do not suppress it.
    if (hot(b) && !(world::state.globalTimer & 2)) tentacore::drawTentacoreFxAt({s.x - 16, s.y - 16});
    if (state.obsidianTid < 0) return;
    if (s.x + 32 < 0 || s.x + 32 > 351 || s.y + 32 < 0 || s.y + 32 > 211) return;
    prop::SpriteWords w = detail::sharedWords(2);
    prop::setBank(w, ownBank(b));
    prop::putSprite(w, s.x, s.y);
}

// Hits cost the block nothing: slashes and drills draw sparks, and the result is 0 for every kind.
uint32_t hit(Actor* a, const HitInfo* info) {
    if (info->kind == systems::actors::hkSlash) detail::sparks(a, 3);
    else if (info->kind == systems::actors::hkDrill) detail::sparks(a, 1);
    return 0;
}

void getRideHitbox(Actor* a, int64_t box[5]) {
    box[0] = a->body.x >> 8;
    box[1] = a->body.y >> 8;
    box[2] = box[0] + kSize;
    box[3] = box[1] + kSize;
    // The top row less the fall speed in whole pixels, about where the top was before this fall
    // step: row 100 at speed 1536 gives 94.
    box[4] = box[1] - (boss(a).velY >> 8);
}

}  // namespace

constexpr ActorImpl BossObsidianImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = nothing,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
};

Actor* createBossObsidian(Vec2f position) { return systems::actors::createImpl(&BossObsidianImpl, position, 0); }
// Read again in every sliding update, so a change during a slide turns the block gradually by way
// of approach.
void setSlideDirection(Actor* a, uint8_t direction) { boss(a).direction = direction; }
void setFallThroughHeight(Actor* a, int64_t y) { boss(a).fallThroughHeight = y; }
// Changes the state alone; the next update plays the sound and starts accelerating, reaching full
// speed in 16 updates.
void startSliding(Actor* a) { boss(a).state = bsSliding; }

BossView bossView(Actor* a) {
    const BossObsidian& b = boss(a);
    return {b.velX, b.velY, b.direction, b.state, b.groundFrames, b.fallThroughHeight, ownBank(b)};
}

}  // namespace actors::obsidian
