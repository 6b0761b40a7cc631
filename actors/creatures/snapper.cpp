/*
 * Runs a walking chain whose segments are separate actors sharing one Chain record with the head,
 * tail, counts and recorded path; each body segment follows the path a fixed number of points
 * behind the head. An open snapper makes all its segments at once, while a disguised one starts as
 * a lone head and, once woken, draws the rest out of the ground one by one. Shrinking destroys the
 * segments and passes the Chain to an effect actor, which slides silhouettes to a scaled path and
 * then makes the mini chain. Holds on the Chain keep it alive across these handovers and must be
 * balanced.
 */
#include "actors/creatures/snapper.h"

#include <algorithm>

#include "actors/creatures/snapperchain.h"
#include "actors/silhouette.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/div_lut.h"
#include "korri/platform.h"
#include "systems/multiplayer.h"
#include "systems/spawners.h"

namespace actors::snapper {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace white = actors::silhouette;
using namespace chainwork;
using systems::actors::ActorRef;
using systems::actors::dataOf;

constexpr uint8_t kHeadLayer = 120;
constexpr int32_t kWakeReach = 60;   // px either side at its height
constexpr int8_t kBuriedBob = -2, kStandingBob = -5;
constexpr int8_t kWakeBobDelay = 12, kEmergeBobDelay = 4;
constexpr int64_t kWakeTime = 20;
constexpr int32_t kShrinkScale = 153;  // of 256: the mini chain's path against the chain's
constexpr int32_t kShrinkDrop = 6;     // px the shrunk path lies lower
// Eight updates carry progress to 256. The wait starts counting in the eighth, so the mini chain
// comes at the eleventh at the earliest.
constexpr uint32_t kShrinkStep = 32;
constexpr uint16_t kShrinkWait = 4;

const char* getName() { return "Snapper"; }

// Enough free slots for the whole chain (and a free chain entry).
bool canSpawn(const systems::levels::SpawnInfo* info) {
    // A disguised snapper must pass this too, though it makes only its head at first.
    return systems::actors::freeSlots() >= segmentsOf(info->spawnParam) && freeChains() > 0;
}

// A new chain with this actor as its head and tail, begun where it stands.
Chain* startChain(Actor* a, Segment& s, uint16_t count) {
    s.chain = newChain();
    // Without a chain the segment is marked as dying and null is returned, so callers must not go
    // on to build a body.
    if (s.chain < 0) {
        korri::logf("Snapper at %d,%d: no chain is free; it goes.", a->body.x >> 8, a->body.y >> 8);
        s.dying = true;
        return nullptr;
    }
    Chain& c = chainOf(s.chain);
    c.head = c.tail = ActorRef(a);
    // The path's points are whole pixels relative to this origin, here the corner of the body
    // after create has shifted it.
    c.originX = a->body.x >> 8;
    c.originY = a->body.y >> 8;
    c.segmentCount = count;
    return &c;
}

// One more segment for a chain, of the head's making: its place on the path
// `index` segments back.
void joinChain(Segment& n, int16_t chain, int index) {
    n.chain = chain;
    holdChain(chain);
    // The first segment behind the head gets 20, the second 36. pointOfSegment reads one point
    // further back for the same place.
    n.followDelay = n.followTarget = static_cast<uint16_t>(kSegmentSpacing * index + 4);
}

void create(Actor* a, uint32_t param) {
    Snapper& s = systems::actors::startData<Snapper>(a);
    // Kept from before the shift below, because each body segment runs this same function and
    // applies the shift itself.
    const drune::types::Vec2f at = {a->body.x, a->body.y};
    a->body.x -= 14 * 256;
    a->body.y -= 3 * 256;
    a->body.w = 28;
    a->body.h = 19;
    a->layer = kHeadLayer;
    s.health = kHealth;
    const bool bodySegment = param & kBodySegmentBit;
    // Serves only the log message; the count in use comes from segmentsOf.
    const uint32_t asked = param >> 3 & 0x3F;
    const uint16_t count = segmentsOf(param);
    if (!bodySegment && asked > kMaxSegments)
        korri::logf("Snapper at %d,%d: %u segments asked for; a chain holds %d.", at.x >> 8, at.y >> 8, asked,
                    kMaxSegments);
    if (param & kDisguisedBit) {
        a->flags = 0;
        s.state = ssDisguised;
        s.bob = s.bobTarget = kBuriedBob;
        creature::start(s, kSnapper, param & 1, gfx::animFlowerHidden);
        // Only the head exists so far. emerge makes up the difference between createdCount and
        // segmentCount after waking.
        if (Chain* c = startChain(a, s, count)) c->createdCount = 1;
        return;
    }
    a->flags = kFlags;
    s.state = ssWalking;
    creature::start(s, kSnapper, param & 1, gfx::animSnapperWalk);
    // Body segments stop here. Without this each would start a chain of its own and create further
    // segments in turn.
    if (bodySegment) return;
    Chain* c = startChain(a, s, count);
    if (!c) return;
    c->createdCount = count;
    Actor* last = a;
    for (int k = 1; k < count; ++k) {
        Actor* seg = systems::actors::createImpl(&SnapperImpl, at, static_cast<uint8_t>(last->layer - k),
                                                 param | kBodySegmentBit);
        if (!seg) {
            // k counts the head and the segments made so far, so the chain settles for its real
            // length: a failure at k = 3 leaves three.
            c->segmentCount = c->createdCount = static_cast<uint16_t>(k);
            break;
        }
        Snapper& n = dataOf<Snapper>(seg);
        joinChain(n, s.chain, k);
        n.state = ssFollowing;
        // Out of step with each other, so the chain ripples as it walks.
        n.anim.frame = (7 - k % 6) % 6;
        // From k = 1 the frames run 0, 5, 4, 3, 2, 1 and the timers 0, 2, 1, then both repeat.
        n.anim.timer = (4 - k % 3) % 3;
        linkAfter(*c, last, seg);
        last = seg;
    }
}

// Every 16 frames after it woke, the head makes one more segment come out
// of the ground behind the tail, until the chain is whole or the pool full.
void emerge(Actor* a, Chain& c) {
    // Zero means not started: wake sets the first interval. Otherwise the step goes on only in the
    // update that brings the timer down to 0, and the timer is then set again.
    if (c.spawnTimer == 0 || --c.spawnTimer > 0) return;
    c.spawnTimer = kEmergeInterval;
    Actor* tail = c.tail.get();
    if (c.createdCount >= c.segmentCount || !tail) return;
    const drune::types::Vec2f at = creature::centreOf(tail);
    Actor* seg = systems::actors::createImpl(&SnapperImpl, {at.x, at.y - 5 * 256},
                                             static_cast<uint8_t>(a->layer - c.createdCount), kBodySegmentBit);
    if (!seg) {
        // Lowering the goal to what exists ends all further attempts.
        c.segmentCount = c.createdCount;
        return;
    }
    Snapper& n = dataOf<Snapper>(seg);
    // The old count is the new segment's index: with only the head made, it joins at index 1 and
    // the count becomes 2.
    joinChain(n, segmentOf(a).chain, c.createdCount++);
    prop::startAnim(n.anim, gfx::animSnapperEmerge);
    drune::anims::update(n.anim);
    n.state = ssEmerging;
    n.bob = kBuriedBob;
    n.bobTarget = kStandingBob;
    n.bobDelay = kEmergeBobDelay;
    linkAfter(c, tail, seg);
}

// A player near enough at its height wakes a hidden snapper: it turns to
// him and rears up out of the ground.
void wake(Actor* a, Snapper& s, Chain& c) {
    // The position is 24.8 but the width is whole pixels: 60 px on each side of the 28 px body
    // make a zone 148 px wide. The first player found in it, in index order, decides which way the
    // head turns.
    const drune::types::Body zone = {a->body.x - kWakeReach * 256, a->body.y, a->body.w + 2 * kWakeReach, a->body.h};
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const drune::types::Body pb = mp::mplayerBody(p);
        if (!prop::overlaps(zone, pb)) continue;
        if (creature::centreX(pb) < creature::centreX(a->body))
            s.words.attr1 |= prop::kHFlip;
        else
            s.words.attr1 &= ~prop::kHFlip;
        a->flags = kEmergedFlags;
        prop::startAnim(s.anim, gfx::animSnapperEmerge);
        s.state = ssEmerging;
        s.bobTarget = kStandingBob;
        // The head holds its buried height for 12 updates, then rises from -2 to -5 in three.
        s.bobDelay = kWakeBobDelay;
        s.timer = kWakeTime;
        c.spawnTimer = kEmergeInterval;
        return;
    }
}

void update(Actor* a) {
    Snapper& s = dataOf<Snapper>(a);
    bool head = false;
    Chain* c = beginUpdate(a, s, head);
    // No chain to work on means there is nothing more to do for this segment.
    if (!c) return;
    if (head) emerge(a, *c);
    switch (s.state) {
        case ssDisguised:
            if (head) wake(a, s, *c);
            break;
        case ssEmerging:
            if (drune::anims::ended(s.anim)) resumeWalk(a, s);
            break;
        default:
            stepShared(a, s, *c, head);
            break;
    }
    if (s.bobDelay > 0)
        --s.bobDelay;
    else
        s.bob = static_cast<int8_t>(s.bob + creature::sign(s.bobTarget - s.bob));
    // The state is read again here because wake or resumeWalk may have changed it above.
    endUpdate(a, s, *c, head, s.state == ssEmerging, s.state == ssDisguised);
}

// The flower's frames while hidden, the body's for a segment behind
// another, else the head's.
uint16_t graphicOf(const Snapper& s) {
    if (prop::animId(s.anim) == gfx::animFlowerHidden) return gfx::gfxFlower;
    // The choice rests on the link, not on how the segment was made: one with nobody in front is
    // drawn as a head.
    return s.prev ? gfx::gfxSnapperBody : gfx::gfxSnapperHead;
}

void draw(Actor* a) {
    const Snapper& s = dataOf<Snapper>(a);
    // Comes before the screen test, since a frame is copied only when it starts; a segment walking
    // into view would otherwise show an old one.
    prop::copyFrameWhenStarted(s.words, graphicOf(s), s.anim);
    const auto& camera = drune::systems::camera::cameraOffset;
    const drune::types::Vec2f centre = creature::centreOf(a);
    const int32_t x = (centre.x >> 8) - camera.x, y = (centre.y >> 8) - camera.y;
    // The bob shifts only the sprite; the body used for collisions stays put.
    const int32_t top = y + s.bob - 16;
    if (x < -16 || x > 335 || top < -32 || top > 179) return;
    prop::putSprite(s.words, x - 16, top);
}

void resume(Actor* a) {
    Snapper& s = dataOf<Snapper>(a);
    creature::resumeGraphics(a, s, kSnapper);
    // draw would not copy until the next frame starts, so the current one is copied at once, with
    // the body's graphic where needed.
    prop::copyFrame(s.words, graphicOf(s), creature::frameOf(s));
}

uint32_t capture(Actor* a) { return creature::captureNow(a, dataOf<Snapper>(a), kSnapper); }

// ---- the shrink

struct ShrinkingChain {
    static constexpr const ActorImpl* kind = &SnapperShrinkEffectImpl;

    int32_t vx = 0, vy = 0;
    uint32_t progress = 0;  // of 256: how far the silhouettes have come
    uint16_t counter = kShrinkWait;
    uint16_t headFrame = 0;
    // Negative while no chain is held, and then drawShrink draws nothing.
    int16_t chain = -1;
    int16_t count = 0;
    bool flip = false;
    prop::SpriteWords head{}, body{};
};

// Where segment k of a chain stands: the newest point for the head, then
// 16 points apart.
int pointOfSegment(int k) { return k == 0 ? 1 : kSegmentSpacing * k + 5; }

// The whole path scaled about the head's centre (24.8), and lowered.
void scalePath(Chain& c, drune::types::Vec2f centre) {
    // The centre relative to the path's origin, in 24.8. With the head at 10 px, a point at 100
    // becomes 63: (25600 - 2560) * 153 / 256 + 2560 = 16330, cut to whole pixels.
    const int64_t rx = centre.x - int64_t{c.originX} * 256, ry = centre.y - int64_t{c.originY} * 256;
    for (PathPoint& p : c.path) {
        p.x = static_cast<int16_t>((((p.x * 256 - rx) * kShrinkScale >> 8) + rx) >> 8);
        p.y = static_cast<int16_t>(((((p.y * 256 - ry) * kShrinkScale >> 8) + ry) >> 8) + kShrinkDrop);
    }
}

void giveSilhouettes(ShrinkingChain& e) {
    white::give(e.head);
    white::give(e.body);
}

void takeSilhouettes(ShrinkingChain& e) {
    white::take(e.head, gfx::gfxSnapperHead, e.headFrame);
    white::take(e.body, gfx::gfxSnapperBody, e.headFrame);
}

// Shrunk, the chain goes at once and its white silhouettes shrink from where
// each segment stood to its place on the scaled path; then the mini chain
// walks on from there.
uint32_t shrink(Actor* a) {
    // Any segment may be the one shrunk; the work is done for the whole chain from its head.
    const int16_t id = segmentOf(a).chain;
    if (id < 0) return 0;
    drune::audio::playSound(creature::kSfxShrink);
    Chain& c = chainOf(id);
    Actor* head = c.head.get();
    if (!head) return 0;
    // Keeps the chain alive while its segments are destroyed. The effect takes this hold over and
    // gives it back in destroyShrink; if no effect can be made, it is released below.
    holdChain(id);
    const Segment& h = segmentOf(head);
    const int n = std::min<int>(c.segmentCount, kMaxSegments);
    const drune::types::Vec2f centre = creature::centreOf(head);
    // The record, frame and flip must be read while the head still exists.
    systems::spawners::Spawner* record = systems::spawners::spawnerOf(head);
    const uint16_t frame = creature::frameOf(h);
    const bool flip = creature::flipped(h);
    // The start places must be taken before scalePath, which overwrites the path they are read
    // from.
    for (int k = 0; k < n; ++k) {
        const Vec2i p = pointBack(c, pointOfSegment(k));
        c.shrinkStart[k] = {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    }
    scalePath(c, centre);
    for (int k = 0; k < n; ++k) {
        const Vec2i p = pointBack(c, pointOfSegment(k));
        c.shrinkEnd[k] = {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    }
    c.head = c.tail = {};
    for (Actor* x = head; x;) {
        Segment& xs = segmentOf(x);
        // Fetched first, as the links are cleared and the actor destroyed before the loop moves
        // on.
        Actor* next = xs.next.get();
        xs.next = xs.prev = {};
        systems::actors::destroyActor(x);
        x = next;
    }
    // Made after the segments are gone, so that one of their slots can serve for it.
    Actor* e = systems::actors::createImpl(&SnapperShrinkEffectImpl, centre, 0);
    if (!e) {
        releaseChain(id);
        return 0;
    }
    ShrinkingChain& fx = dataOf<ShrinkingChain>(e);
    fx.chain = id;
    fx.count = static_cast<int16_t>(n);
    fx.headFrame = frame;
    fx.flip = flip;
    white::placeAround(e, centre, {32, 32});
    fx.head = white::words(gfx::staticGfxData[gfx::gfxSnapperHead].sizeCode, flip);
    fx.body = white::words(gfx::staticGfxData[gfx::gfxSnapperBody].sizeCode, flip);
    takeSilhouettes(fx);
    white::jolt();
    // The spawn record now points to the effect, and the effect back to it, so that updateShrink
    // can pass it on to the mini head.
    if (record) {
        record->actor = e;
        e->backRef = &record->actor;
    }
    return 0;
}

const char* getShrinkName() { return "SnapperShrinkEffect"; }

void createShrink(Actor* a, uint32_t) {
    // Starts with defaults; shrink fills in the chain and the silhouettes after creation.
    systems::actors::startData<ShrinkingChain>(a);
    a->flags = systems::actors::afNotObstacle;
    a->body.w = a->body.h = 32;
}

void destroyShrink(Actor* a) {
    ShrinkingChain& e = dataOf<ShrinkingChain>(a);
    giveSilhouettes(e);
    releaseChain(e.chain);
    e.chain = -1;
}

void suspendShrink(Actor* a) { giveSilhouettes(dataOf<ShrinkingChain>(a)); }
void resumeShrink(Actor* a) { takeSilhouettes(dataOf<ShrinkingChain>(a)); }

void updateShrink(Actor* a) {
    ShrinkingChain& e = dataOf<ShrinkingChain>(a);
    e.progress = std::min<uint32_t>(e.progress + kShrinkStep, 256);
    if (e.progress < 256) return;
    if (--e.counter != 0) return;
    // Short of slots the silhouettes wait, and the chain is tried again at
    // the next update.
    if (e.count > systems::actors::freeSlots()) {
        e.counter = 1;
        return;
    }
    systems::spawners::Spawner* record = systems::spawners::spawnerOf(a);
    const int16_t id = e.chain;
    const int n = e.count;
    // Bit 0 is the flip and the count starts at bit 3: five segments facing left give 41.
    const uint32_t param = (e.flip ? 1u : 0u) | static_cast<uint32_t>(n) << 3;
    // Destroying the effect releases its hold, so another is taken first and dropped at the end,
    // once the mini segments exist. The values above are copied because e is gone after that.
    holdChain(id);
    systems::actors::destroyActor(a);
    Chain& c = chainOf(id);
    Actor* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        Actor* m = createMiniSnapper(id, i, prev, param | (i >= 1 ? kBodySegmentBit : 0));
        if (!m) break;
        if (i == 0) c.head = ActorRef(m);
        prev = m;
    }
    // prev is the last segment made, which is the tail even when the loop broke off early.
    c.tail = ActorRef(prev);
    c.createdCount = static_cast<uint16_t>(n);
    if (Actor* head = c.head.get(); head && record) {
        record->actor = head;
        head->backRef = &record->actor;
    }
    releaseChain(id);
}

void drawShrink(Actor* a) {
    const ShrinkingChain& e = dataOf<ShrinkingChain>(a);
    if (e.chain < 0) return;
    const Chain& c = chainOf(e.chain);
    const auto& camera = drune::systems::camera::cameraOffset;
    // The table index falls from 256 to 128 as progress goes from 0 to 256.
    const int32_t scale = div_lut[256 - e.progress / 2] & 0xFFFF;
    for (int i = 0; i < e.count; ++i) {
        const PathPoint from = c.shrinkStart[i], to = c.shrinkEnd[i];
        // Linear between the two places: from 100 to 60 at progress 128 gives 80.
        const int32_t x = (from.x * 256 + (to.x - from.x) * static_cast<int32_t>(e.progress)) >> 8;
        const int32_t y = (from.y * 256 + (to.y - from.y) * static_cast<int32_t>(e.progress)) >> 8;
        const int32_t sx = x - 4 - camera.x, sy = y - 13 - camera.y;
        if (sx < -32 || sx > 319 || sy < -32 || sy > 179 || drune::objs::objNum <= 0) continue;
        const int64_t m = white::scaleMatrix(scale, e.flip);
        // Without a matrix this silhouette is skipped for the frame.
        if (m < 0) continue;
        prop::putSprite(white::affine(i == 0 ? e.head : e.body, m), sx, sy);
    }
}

}  // namespace

constexpr creature::Kind kSnapper = {
    .graphic = gfx::gfxSnapperHead,
    .spriteOffset = {-16, -16},
    .window = {-16, -16, 335, 195},
    .hurtAnims = {gfx::animSnapperHurtA, gfx::animSnapperHurtB},
    .hurtState = ssHurt,
    .hurtTime = kHurtTime,
    .species = kSpecies,
    .drop = actors::shard::drop4Shards,
};

// Serves the head and the body segments alike; which one an actor is shows in its links and its
// chain.
constexpr ActorImpl SnapperImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroySegment,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<Snapper>,
    .resume = resume,
    .hit = hitSegment,
    .wrap = wrapChain,
    .canSpawn = canSpawn,
    .shrink = shrink,
    .capture = capture,
};

// Has no hit, shrink or capture entry, so between its two sizes the chain offers none of these.
constexpr ActorImpl SnapperShrinkEffectImpl = {
    .getName = getShrinkName,
    .create = createShrink,
    .destroy = destroyShrink,
    .update = updateShrink,
    .draw = drawShrink,
    .suspend = suspendShrink,
    .resume = resumeShrink,
};

}  // namespace actors::snapper
