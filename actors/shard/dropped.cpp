// Dropped shards: what defeated creatures, broken rocks and shard boxes
// scatter. They bounce about for a while, then fly to the nearer player; none
// can be taken in its first two updates.
#include <algorithm>

#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "actors/shard/shard_internal.h"
#include "actors/shard/sprites.h"
#include "drune/systems/camera.h"
#include "drune/utils.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/cellflags.h"
#include "systems/world.h"
#include "wendle/accolades.h"

namespace actors::shard {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
using namespace detail;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int32_t kPx = 256;
constexpr int64_t kCounterFrames = 80;
constexpr int64_t kTakeDistanceSquared = 289;  // closer than 17 pixels
constexpr int64_t kFarSquared = 3600;          // 60 pixels
constexpr int32_t kMaxSpeed = 2048;
constexpr int32_t kGravity = 32;
constexpr int32_t kDrag = 7;
constexpr int64_t kPickupDelay = 3;
constexpr uint32_t kPriority = 2;

// Stops at 0 instead of crossing it: with a step of 7, both 5 and -5 become 0, and 0 stays 0.
int32_t toward0(int32_t v, int32_t step) { return v > 0 ? std::max(v - step, 0) : std::min(v + step, 0); }
// Turns the speed round and keeps 230/256 of it, about nine tenths; bounceY keeps about seven
// tenths. The shift rounds down, so a speed of 1 comes back as -1 but -1 comes back as 0.
int32_t bounceX(int32_t v) { return (v * -230) >> 8; }
int32_t bounceY(int32_t v) { return (v * -179) >> 8; }

// One homing step of a velocity component towards d (24.8).
int32_t home(int32_t v, int32_t d, bool far) {
    // The pull is weaker far away: from rest, 100 pixels (25600) adds 200, while 32 pixels (8192)
    // in the near case adds 512. The factor below 256 bleeds off old speed so that the shard turns
    // towards its target instead of circling it for long.
    return far ? ((v * 225) >> 8) + (d >> 7) : ((v * 250) >> 8) + (d >> 4);
}

const gfx::GfxData& graphic(uint16_t id) { return gfx::staticGfxData[id]; }
// The usage record belongs to the palette, so graphics with the same paletteId share one.
gfx::PalUsage* usageOf(uint16_t id) { return &gfx::palUsages[graphic(id).paletteId]; }

// ---------------------------------------------------------------- single shards

struct Dropped {
    static constexpr const ActorImpl* kind = &DroppedShardImpl;
    int32_t vx = 0, vy = 0;
    int64_t frameTimer = 4;
    int64_t frame = 0;
    OBJ_ATTR obj = {};
    // Updates left before homing starts. It is counted down after the move, so 100 gives 100
    // bouncing updates, and 0 still gives one.
    int64_t bounceTime = 0;
    uint8_t homing = 0;
    // Counted down before the distance test: 3 becomes 2, 1, then 0, so the third update is the
    // first that can take the shard.
    int64_t pickupDelay = kPickupDelay;
    int64_t value = 1;
    int32_t tile = -1;  // the big one's 4 tiles while resumed
    int32_t shownFrame = -1;
};
// The big one keeps the same fields.
struct DroppedBig : Dropped {
    static constexpr const ActorImpl* kind = &DroppedBigShardImpl;
};

// Picks the record type that goes with the actor's impl, which lets both sizes share
// droppedUpdate. Call it for these two impls alone.
Dropped& droppedOf(Actor* actor) {
    if (actor->impl == &DroppedBigShardImpl) return dataOf<DroppedBig>(actor);
    return dataOf<Dropped>(actor);
}

// Moves the body from the drop point to its top-left, so that the shard sits around the point. The
// random first frame keeps shards dropped together from turning in step.
void startDropped(Actor* actor, Dropped& d, int32_t move, int32_t size) {
    actor->body.x -= move * kPx;
    actor->body.y -= move * kPx;
    actor->body.w = actor->body.h = size;
    d.frame = korri::utils::randomBelow(16);
}

// Takes the tiles and the palette that droppedBigDraw needs, at creation and again on resume.
// Resetting shownFrame forces the next draw to upload its frame, as the new tiles do not hold it
// yet.
void bigTake(Dropped& d) {
    d.tile = tiles::allocObjTiles(4, 2);
    const gfx::GfxData& g = graphic(gfx::gfxBigShard);
    gfx::acquireObjPal(usageOf(gfx::gfxBigShard), gfx::paletteColours(g), gfx::colourCountOf(g));
    d.shownFrame = -1;
}

void bigGive(Dropped& d) {
    // The tile number doubles as the mark of ownership: destroying a suspended shard finds -1 here
    // and releases nothing a second time.
    if (d.tile < 0) return;
    tiles::freeObjTiles(d.tile);
    gfx::releaseObjPal(usageOf(gfx::gfxBigShard));
    d.tile = -1;
}

const char* droppedName() { return "DroppedShard"; }
const char* droppedBigName() { return "DroppedBigShard"; }

void droppedCreate(Actor* actor, uint32_t) { startDropped(actor, startData<Dropped>(actor), 4, 7); }

void droppedBigCreate(Actor* actor, uint32_t) {
    Dropped& d = startData<DroppedBig>(actor);
    startDropped(actor, d, 7, 14);
    bigTake(d);
}

void droppedDestroy(Actor*) {}
void droppedBigDestroy(Actor* actor) { bigGive(droppedOf(actor)); }

// Runs both sizes through two phases: bouncing under gravity until bounceTime runs out, then
// homing. The pickup test comes before either, so a shard can be taken while it still bounces.
void droppedUpdate(Actor* actor) {
    Dropped& d = droppedOf(actor);
    if (--d.frameTimer <= 0) {
        d.frameTimer = 4;
        d.frame = (d.frame + 1) & 15;
    }
    const Vec2f centre = {actor->body.x + actor->body.w * (kPx / 2), actor->body.y + actor->body.h * (kPx / 2)};
    const Vec2i centrePx = {centre.x >> 8, centre.y >> 8};
    const Target target = nearestPlayer(centrePx);
    const int64_t d2 = distanceSquared(centrePx, target.centre);
    if (d.pickupDelay > 0) --d.pickupDelay;
    if (d.pickupDelay == 0 && d2 < kTakeDistanceSquared) {
        // Copied out first because d lives in the actor's record, which must not be read after
        // destroyActor.
        const int64_t value = d.value;
        systems::actors::destroyActor(actor);
        createSparkle(centrePx.x, centrePx.y);
        collectShard(value, kCounterFrames);
        accolades::incShardsStat(target.player, value);
        playShardSound();
        return;
    }
    if (!d.homing) {
        d.vy += kGravity;
        d.vx = toward0(d.vx, kDrag);
        // A hit turns the speed round for the next update. One-way cells count for the vertical
        // move alone, so shards pass them sideways.
        if (world::moveX(actor->body, d.vx, world::cfSolid) & world::cfSolid) d.vx = bounceX(d.vx);
        if (world::moveY(actor->body, d.vy, world::cfSolid | world::cfOneWay) & (world::cfSolid | world::cfOneWay))
            d.vy = bounceY(d.vy);
        if (--d.bounceTime <= 0) d.homing = 1;
        return;
    }
    // Homing adds the speed straight to the body without asking the world, so walls no longer hold
    // the shard. Nothing in this update clears homing again.
    const int32_t dx = target.centre.x * kPx - centre.x;
    const int32_t dy = target.centre.y * kPx - centre.y;
    // The whole distance decides for both axes; exactly 60 pixels is still near. The clamp below
    // limits each axis to 8 pixels an update.
    const bool far = d2 > kFarSquared;
    d.vx = std::clamp(home(d.vx, dx, far), -kMaxSpeed, kMaxSpeed);
    d.vy = std::clamp(home(d.vy, dy, far), -kMaxSpeed, kMaxSpeed);
    actor->body.x += d.vx;
    actor->body.y += d.vy;
}

void droppedDraw(Actor* actor) {
    const Dropped& d = droppedOf(actor);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x;
    const int32_t y = (actor->body.y >> 8) - camera.y;
    if (x < -8 || x > 319 || y < -8 || y > 179) return;
    sprites::put(sprites::k8x8, x, y, shardTid + static_cast<int32_t>(d.frame), kPriority, shardBank());
}

void droppedBigDraw(Actor* actor) {
    Dropped& d = droppedOf(actor);
    if (d.tile < 0) return;
    const gfx::GfxData& g = graphic(gfx::gfxBigShard);
    // Copies a frame into the shard's own tiles when it changes, once every four updates, instead
    // of on every draw.
    if (d.frame != d.shownFrame) {
        korri::utils::memcpy32(tiles::objTileMem(d.tile), gfx::frameWords(g, static_cast<size_t>(d.frame)), g.frameSize);
        d.shownFrame = static_cast<int32_t>(d.frame);
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x;
    const int32_t y = (actor->body.y >> 8) - camera.y;
    if (x < -16 || x > 319 || y < -16 || y > 179) return;
    sprites::put(sprites::k16x16, x, y, d.tile, kPriority, gfx::palBank(*usageOf(gfx::gfxBigShard)));
}

void droppedBigSuspend(Actor* actor) { bigGive(droppedOf(actor)); }
void droppedBigResume(Actor* actor) { bigTake(droppedOf(actor)); }
void nothing(Actor*) {}

// ---------------------------------------------------------------- clusters

struct Slot {
    int32_t x = 0, y = 0;  // the shard's top-left, 24.8
    int32_t vx = 0, vy = 0;
};

// Two shards in one actor, so a pair costs a single place in the pool. Each slot moves and is
// taken by itself, but the pickup delay and bounce timer are shared, and the balance grows once,
// when both are gone.
struct Cluster {
    static constexpr const ActorImpl* kind = &ShardClusterImpl;
    Slot slots[2] = {};
    uint8_t present = 0;  // bit per slot
    int16_t bounceTimer = 0;
    int16_t pickupDelay = kPickupDelay;
    uint16_t turn = 0;  // the slot that tests the world this update
    int64_t valuePerShard = 1;
};

const char* clusterName() { return "ShardCluster"; }

void clusterCreate(Actor* actor, uint32_t) {
    startData<Cluster>(actor);
    actor->body.x -= 4 * kPx;
    actor->body.y -= 4 * kPx;
    actor->body.w = actor->body.h = 7;
    actor->flags |= systems::actors::afNotObstacle;
}

// A point (24.8) inside the solid part of a cell whose flags meet the mask.
bool pointHits(int64_t x, int64_t y, world::CellFlags mask) {
    const int64_t cx = x >> 12, cy = y >> 12;
    const world::CellKind kind = world::cellAt(cx, cy);
    if (!(world::cellFlags[kind] & mask)) return false;
    const world::PixelRect r = world::getCellHitbox(cx, cy, x >> 8, kind);
    const int64_t px = x >> 8, py = y >> 8;
    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
}

// Handles each slot still present in one of three ways: taken, homing or bouncing. Until a shard
// is taken the actor's body stays put, so the slots, not the body, tell where the shards are.
void clusterUpdate(Actor* actor) {
    Cluster& c = dataOf<Cluster>(actor);
    if (c.pickupDelay > 0) --c.pickupDelay;
    for (int i = 0; i < 2; ++i) {
        if (!(c.present & (1 << i))) continue;
        Slot& s = c.slots[i];
        const Vec2f centre = {s.x + 4 * kPx, s.y + 4 * kPx};
        const Vec2i centrePx = {centre.x >> 8, centre.y >> 8};
        const Target target = nearestPlayer(centrePx);
        const int64_t d2 = distanceSquared(centrePx, target.centre);
        if (c.pickupDelay == 0 && d2 < kTakeDistanceSquared) {
            c.present = static_cast<uint8_t>(c.present & ~(1 << i));
            // The body remembers where the latest shard was taken, since the closing sparkle is
            // placed from it. If both go in one update, slot 1 decides.
            actor->body.x = s.x;
            actor->body.y = s.y;
            playShardSound();
            // The player's statistic counts each shard at once, while the balance waits for the
            // second one.
            accolades::incShardsStat(target.player, c.valuePerShard);
        } else if (c.bounceTimer < 1) {
            const bool far = d2 > kFarSquared;
            s.vx = home(s.vx, target.centre.x * kPx - centre.x, far);
            s.vy = home(s.vy, target.centre.y * kPx - centre.y, far);
            s.x += s.vx;
            s.y += s.vy;
        } else {
            s.vy += kGravity;
            s.vx = toward0(s.vx, kDrag);
            // The slots take turns at testing the world, which halves the cell lookups; the other
            // one moves unchecked for this update. On a hit the speed turns round and that axis
            // does not move. Both tests start from the centre before the move.
            if (c.turn == i) {
                if (pointHits(int64_t{centre.x} + s.vx, centre.y, world::cfSolid))
                    s.vx = bounceX(s.vx);
                else
                    s.x += s.vx;
                if (pointHits(centre.x, int64_t{centre.y} + s.vy, world::cfSolid | world::cfOneWay))
                    s.vy = bounceY(s.vy);
                else
                    s.y += s.vy;
            } else {
                s.x += s.vx;
                s.y += s.vy;
            }
        }
    }
    c.turn ^= 1;
    // Homing begins at any value below 1, so a negative timer homes like 0 and merely counts back
    // up to it.
    if (c.bounceTimer > 0)
        --c.bounceTimer;
    else if (c.bounceTimer < 0)
        ++c.bounceTimer;
    if (c.present == 0) {
        // Both slots were filled at creation, so the total is twice the single value: two shards
        // of 1 pay 2.
        const int64_t value = c.valuePerShard * 2;
        const Vec2i centre = bodyCentre(actor->body);
        systems::actors::destroyActor(actor);
        createSparkle(centre.x, centre.y);
        collectShard(value, kCounterFrames);
    }
}

void clusterDraw(Actor* actor) {
    const Cluster& c = dataOf<Cluster>(actor);
    const auto& camera = drune::systems::camera::cameraOffset;
    // The frame comes from the global timer, so all clusters turn in step, one frame every two
    // ticks.
    const int32_t tile = shardTid + static_cast<int32_t>((world::state.globalTimer >> 1) & 15);
    for (int i = 0; i < 2; ++i) {
        if (!(c.present & (1 << i))) continue;
        const int32_t x = (c.slots[i].x >> 8) - 4 - camera.x;
        const int32_t y = (c.slots[i].y >> 8) - 4 - camera.y;
        if (x < -8 || x > 319 || y < -8 || y > 179) continue;
        sprites::put(sprites::k8x8, x, y, tile, kPriority, shardBank());
    }
}

// The slots hold world positions of their own and have to be shifted along when the world wraps.
// dx and dy are whole pixels.
void clusterWrap(Actor* actor, int64_t dx, int64_t dy) {
    for (Slot& s : dataOf<Cluster>(actor).slots) {
        s.x += static_cast<int32_t>(dx * kPx);
        s.y += static_cast<int32_t>(dy * kPx);
    }
}

// ---------------------------------------------------------------- patterns

// The bounce time of a dropped shard: 100 frames and 8 more for every step
// of its pool slot's address.
int64_t bounceTimeOf(const Actor* actor) {
    // Two address bits count, so the result is 100, 108, 116 or 124; an address ending in 0x18
    // gives 124, and one ending in 0x20 gives 100 again.
    return 100 + 8 * ((reinterpret_cast<uintptr_t>(actor) >> 3) & 3);
}

// A dropped shard at p (the noise moves on even when the pool is full).
void dropOne(Vec2f p, int32_t vx, int32_t vy, bool slotBounce) {
    // Each unit of noise takes 64, a quarter of a pixel per update, off the vertical speed.
    const int32_t n = drune::utils::nextNoise8();
    Actor* a = createDroppedShard(p, {vx, vy - 64 * n}, 100);
    if (a && slotBounce) dataOf<Dropped>(a).bounceTime = bounceTimeOf(a);
}

// A cluster of two at p flying apart at +-spread; nil when the pool is full.
Actor* dropCluster(Vec2f p, Vec2f v, int32_t spread) {
    // Drawn in separate statements because C++ leaves the order of evaluating arguments open, and
    // the first number must go to the first shard.
    const int32_t n0 = drune::utils::nextNoise8();
    const int32_t n1 = drune::utils::nextNoise8();
    return createShardCluster(p, {v.x + spread, v.y - 64 * n0}, {v.x - spread, v.y - 64 * n1}, 1, 100);
}

}  // namespace

Actor* createBigShard(Vec2f p, Vec2f v, int64_t value, int64_t bounceTime) {
    Actor* a = systems::actors::createImpl(&DroppedBigShardImpl, p, 0);
    if (!a) return nullptr;
    // The fields are set after createImpl because the create callback starts the record afresh.
    Dropped& d = dataOf<DroppedBig>(a);
    d.vx = v.x;
    d.vy = v.y;
    d.value = value;
    d.bounceTime = bounceTime;
    return a;
}

Actor* createShardCluster(Vec2f p, Vec2f v0, Vec2f v1, int64_t valuePerShard, int64_t bounceTime) {
    Actor* a = systems::actors::createImpl(&ShardClusterImpl, p, 0);
    if (!a) return nullptr;
    Cluster& c = dataOf<Cluster>(a);
    // Read from the body and not from p: clusterCreate has already moved it 4 pixels up and left.
    // Both shards start on the same spot and part through their speeds.
    c.slots[0] = {a->body.x, a->body.y, v0.x, v0.y};
    c.slots[1] = {a->body.x, a->body.y, v1.x, v1.y};
    c.present = 3;
    // The timer has 16 bits, so bounceTime must stay within 32767.
    c.bounceTimer = static_cast<int16_t>(bounceTime);
    c.valuePerShard = valuePerShard;
    return a;
}

constexpr ActorImpl DroppedShardImpl = {
    .getName = droppedName,
    .create = droppedCreate,
    .destroy = droppedDestroy,
    .update = droppedUpdate,
    .draw = droppedDraw,
    .suspend = nothing,
    .resume = nothing,
};

// Shares its update with the small shard but owns tiles and a palette, hence the real destroy,
// suspend and resume; the small one draws with the counter's tiles and has nothing to give back.
constexpr ActorImpl DroppedBigShardImpl = {
    .getName = droppedBigName,
    .create = droppedBigCreate,
    .destroy = droppedBigDestroy,
    .update = droppedUpdate,
    .draw = droppedBigDraw,
    .suspend = droppedBigSuspend,
    .resume = droppedBigResume,
};

constexpr ActorImpl ShardClusterImpl = {
    .getName = clusterName,
    .create = clusterCreate,
    .destroy = nothing,
    .update = clusterUpdate,
    .draw = clusterDraw,
    .suspend = nothing,
    .resume = nothing,
    .wrap = clusterWrap,
};

void drop4Shards(Vec2f p, Vec2f v) {
    for (int32_t dx : {-230, -76, 76, 230}) dropOne(p, v.x + dx, v.y, true);
}

void drop3Shards(Vec2f p, Vec2f v) {
    for (int32_t dx : {256, 0, -256}) dropOne(p, v.x + dx, v.y, true);
}

void dropShardPair(Vec2f p, Vec2f v) { dropCluster(p, v, 102); }

// The same four sideways speeds as drop4Shards, +-230 and +-76, but with two actors instead of
// four and a fixed bounce time of 100.
void dropShardQuad(Vec2f p, Vec2f v) {
    dropCluster(p, v, 230);
    dropCluster(p, v, 76);
}

// Spreads like drop3Shards, with the outer two as a cluster that bounces for 100 to 150 updates.
// The middle one keeps 100 and is tried even when the cluster could not be made.
void drop3ShardsFast(Vec2f p, Vec2f v) {
    if (Actor* a = dropCluster(p, v, 256))
        dataOf<Cluster>(a).bounceTimer = static_cast<int16_t>(100 + korri::utils::randomBelow(51));
    dropOne(p, v.x, v.y, false);
}

void allShardsStopBouncing() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl == &DroppedShardImpl || a->impl == &DroppedBigShardImpl) {
            Dropped& d = droppedOf(a);
            // Shards already homing get this delay too: they can be taken again from the tenth
            // update on. Clusters keep their own delay and just start homing.
            d.pickupDelay = 10;
            d.homing = 1;
        } else if (a->impl == &ShardClusterImpl) {
            dataOf<Cluster>(a).bounceTimer = 0;
        }
    }
}

// droppedCreate moves the body 4 pixels up and left of the given point, so the shard appears
// around it. The value stays 1 unless the caller changes it.
Actor* createDroppedShard(Vec2f topLeft, Vec2f velocity, int64_t flightTime) {
    Actor* a = systems::actors::createImpl(&DroppedShardImpl, topLeft, 0);
    if (!a) return nullptr;
    Dropped& d = dataOf<Dropped>(a);
    d.vx = velocity.x;
    d.vy = velocity.y;
    d.bounceTime = flightTime;
    return a;
}

}  // namespace actors::shard
