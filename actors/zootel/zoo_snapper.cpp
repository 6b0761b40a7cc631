/*
 * Moves a chain of actors, a head and its body segments, that share one chain record. The head
 * crawls under its own physics and records its position there each frame, and every segment
 * replays that path some way behind it. A chain is either built whole on creation or starts as a
 * buried head that wakes near the player and grows from the tail. The prev and next references
 * give the order, and a part without a prev acts as the head. Each part with a record releases it
 * when destroyed, and a part without one is destroyed on its next update.
 */
#include "actors/zootel/zoo_snapper.h"

#include "actors/creatures/snapper.h"
#include "actors/zootel/zootel_world.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::zoo_snapper {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace zoo = actors::zootel_world;
namespace chains = actors::snapper;
using chains::Chain;
using systems::player::approach;

constexpr creature::Kind kShape = {.graphic = gfx::gfxSnapperHead, .priority = 3};
constexpr int8_t kBuriedY = -2, kStandingY = -5;
constexpr int32_t kWakeReach = 60;  // px either side, at its height
constexpr int32_t kCruise = 256, kAccel = 64, kDrag = 17, kGravity = 32;

Chain* chainOf(const ZooSnapperData& s) { return s.chain < 0 ? nullptr : &chains::chainOf(s.chain); }

void link(Chain& c, Actor* after, Actor* part) {
    dataOf(after).next = ActorRef(part);
    dataOf(part).prev = ActorRef(after);
    c.tail = ActorRef(part);
}

// A new part of the chain: it holds the record and runs `index` parts
// behind the head.
void join(ZooSnapperData& n, int16_t chain, int index) {
    // A segment is created without a record, so its creator must call this before the segment's
    // first update, which would otherwise destroy it. The hold is matched by the release in
    // destroy.
    n.chain = chain;
    chains::holdChain(chain);
    n.lag = n.targetLag = lagOf(index);
}

// The record with this actor as head and tail, begun where it stands; none
// when every record is taken (logged: the snapper goes at once).
Chain* startChain(Actor* a, ZooSnapperData& s, uint16_t parts) {
    s.chain = chains::newChain();
    if (s.chain < 0) {
        korri::logf("ZooSnapper at %d,%d: no chain record is free; it goes.", a->body.x >> 8, a->body.y >> 8);
        // Only a request: the actor is still being created, and its next update carries it out.
        s.destroyRequest = true;
        return nullptr;
    }
    Chain& c = chains::chainOf(s.chain);
    c.head = c.tail = ActorRef(a);
    c.originX = a->body.x >> 8;
    c.originY = a->body.y >> 8;
    c.segmentCount = parts;
    return &c;
}

void create(Actor* a, uint32_t param) {
    ZooSnapperData& s = af::startData<ZooSnapperData>(a);
    const drune::types::Vec2f at = {a->body.x, a->body.y};
    a->body.x -= 14 * 256;
    a->body.y -= 3 * 256;
    a->body.w = 28;
    a->body.h = 19;
    a->layer = kHeadLayer;
    // Six bits hold the number of parts, head included: a param of 40 gives 5. Bit 0 is the flip.
    const uint16_t parts = static_cast<uint16_t>(param >> 3 & 0x3F);
    if (param & kBuriedBit) {
        a->flags = 0;
        s.yOffset = s.targetY = kBuriedY;
        s.state = znDormant;
        creature::start(s, kShape, param & 1, gfx::animFlowerHidden);
        // Just the head exists so far; grow adds the others after it wakes.
        if (Chain* c = startChain(a, s, parts)) c->createdCount = 1;
        return;
    }
    a->flags = kAwakeFlags;
    creature::start(s, kShape, param & 1, gfx::animSnapperWalk);
    if (param & kSegmentBit) {
        // Stops here, so a segment neither takes a record of its own nor creates further segments.
        s.state = znFollowing;
        return;
    }
    s.state = znCrawling;
    Chain* c = startChain(a, s, parts);
    if (!c) return;
    c->createdCount = parts;
    Actor* last = a;
    for (int i = 1; i < parts; ++i) {
        // Uses the unshifted spawn point, because create moves each new body by the same 14 and 3
        // px itself.
        Actor* seg = af::createImpl(&ZooSnapperImpl, at, layerOf(last->layer, i), param | kSegmentBit);
        if (!seg) {
            // With no actor to be had, the chain settles for the parts it has, and grow won't try
            // for more.
            c->segmentCount = c->createdCount = static_cast<uint16_t>(i);
            break;
        }
        ZooSnapperData& n = dataOf(seg);
        join(n, s.chain, i);
        // Out of step with each other, so the body ripples as it crawls.
        n.anim.frame = (7 - i % 6) % 6;
        // Segments 1, 2 and 3 start on frames 0, 5 and 4 with timers 0, 2 and 1.
        n.anim.timer = (4 - i % 3) % 3;
        link(*c, last, seg);
        last = seg;
    }
}

// Every 16 frames once it woke, one more segment comes out of the ground
// behind the tail, until the snapper has all its parts (or the pool is full).
void grow(ZooSnapperData& s, Chain& c) {
    // 0 means not yet woken. Once set, the timer counts down to 1 and is then reloaded, so it
    // never returns to 0; an interval of 16 is 15 frames of counting and one of growing.
    if (c.spawnTimer == 0) return;
    if (c.spawnTimer > 1) {
        --c.spawnTimer;
        return;
    }
    c.spawnTimer = kGrowInterval;
    Actor* tail = c.tail.get();
    if (c.createdCount >= c.segmentCount || !tail) return;
    const drune::types::Vec2f t = creature::centreOf(tail);
    Actor* seg = af::createImpl(&ZooSnapperImpl, {t.x, t.y - 5 * 256}, layerOf(kHeadLayer, c.createdCount),
                                kSegmentBit);
    if (!seg) {
        c.segmentCount = c.createdCount;
        return;
    }
    ZooSnapperData& n = dataOf(seg);
    // The count before the increment is the new part's index: with only the head there it is 1.
    join(n, s.chain, c.createdCount++);
    prop::startAnim(n.anim, gfx::animSnapperEmerge);
    drune::anims::update(n.anim);
    n.state = znEmerging;
    n.yOffset = kBuriedY;
    n.targetY = kStandingY;
    n.offsetDelay = 4;
    link(c, tail, seg);
}

void wake(Actor* a, ZooSnapperData& s, Chain& c) {
    const drune::types::Body p = mp::mplayerBody(0);
    const int64_t l = a->body.x >> 8, t = a->body.y >> 8, pl = p.x >> 8, pt = p.y >> 8;
    // Both ranges must overlap. With the 28 px body at x 200, the player's body has to reach into
    // 140 to 288, and into the head's own 19 rows.
    if (!(l + a->body.w + kWakeReach > pl && l - kWakeReach < pl + p.w && t + a->body.h > pt && t < pt + p.h)) return;
    a->flags = kAwakeFlags;
    if (creature::centreX(p) < creature::centreX(a->body))
        s.words.attr1 |= prop::kHFlip;
    else
        s.words.attr1 &= ~prop::kHFlip;
    prop::startAnim(s.anim, gfx::animSnapperEmerge);
    s.state = znEmerging;
    s.targetY = kStandingY;
    s.offsetDelay = 12;
    // Starts the growth. grow has already run this frame, so the first segment comes a full
    // interval later.
    c.spawnTimer = kGrowInterval;
}

void stateStep(Actor* a, ZooSnapperData& s, Chain& c, bool head) {
    switch (s.state) {
        case znDormant:
            if (head) wake(a, s, c);
            break;
        case znEmerging:
            if (!prop::animFinished(s.anim)) break;
            if (head) {
                s.state = znCrawling;
                prop::startAnim(s.anim, gfx::animSnapperWalk);
            } else {
                s.state = znFollowing;
                prop::startAnim(s.anim, gfx::animSnapperWalk);
                // One picture behind the part in front, modulo 6: if that shows 0, this one starts
                // on 5.
                if (Actor* front = s.prev.get()) s.anim.frame = (dataOf(front).anim.frame + 5) % 6;
            }
            break;
        case znFollowing:
            // Eases the distance down by one a frame and holds it at the target.
            s.lag = std::max<uint16_t>(static_cast<uint16_t>(s.lag - 1), s.targetLag);
            break;
        case znCrawling:
            // Recorded before the move, and also while turning, so the path gains a point in every
            // frame of either state.
            chains::recordPoint(c, a->body);
            // Acceleration and drag both act each frame: from rest the speed goes 47, 94, 141,
            // 188, 235 and settles at 239, since the drag takes 17 off the 256 cruise.
            s.vel.x = approach(s.vel.x, facingLeft(a) ? -kCruise : kCruise, kAccel);
            s.vel.x = approach(s.vel.x, 0, kDrag);
            if (zoo::shouldTurn_zoo(a, facingLeft(a))) {
                s.state = znTurning;
                prop::startAnim(s.anim, gfx::animSnapperTurn);
            }
            break;
        case znTurning:
            chains::recordPoint(c, a->body);
            if (prop::animFinished(s.anim)) {
                s.state = znCrawling;
                prop::startAnim(s.anim, gfx::animSnapperWalk);
            }
            break;
        default:
            break;
    }
}

void headPhysics(Actor* a, ZooSnapperData& s, Chain& c) {
    s.vel.y += kGravity;
    const zoo::Moved m = zoo::moveWithPush(a->body, s.vel);
    if (m.x & zoo::kZooMask) s.vel.x = 0;
    if (m.y & zoo::kZooGround) s.vel.y = 0;
    // The flag is renewed while the count lasts and dropped on the first frame that finds it at 0.
    if (c.keepAlive > 0) {
        a->flags |= af::afNeverDespawn;
        --c.keepAlive;
    } else {
        a->flags &= ~af::afNeverDespawn;
    }
}

void update(Actor* a) {
    ZooSnapperData& s = dataOf(a);
    Chain* c = chainOf(s);
    if (s.destroyRequest || !c) {
        af::destroyActor(a);
        return;
    }
    a->flags &= ~af::afCarried;
    const bool head = !s.prev;
    if (head) grow(s, *c);
    stateStep(a, s, *c, head);
    drune::anims::update(s.anim);
    // Flips partway through the turn, when its entry 2 starts. It comes after the animation
    // update, so it sees the entry begun this frame, and the next crawl probes the new side.
    if (s.state == znTurning && drune::anims::startedEntry(s.anim, 2)) s.words.attr1 ^= prop::kHFlip;
    // The sprite rises a pixel a frame once the delay is over: a new segment waits 4 frames, then
    // goes from -2 to -5 in three.
    if (s.offsetDelay > 0)
        --s.offsetDelay;
    else
        s.yOffset = static_cast<int8_t>(s.yOffset + creature::sign(s.targetY - s.yOffset));
    if (head)
        headPhysics(a, s, *c);
    else
        chains::followPath(a, s.words, *c, s.lag);
}

// The flower's leaves while dormant, the head's or a segment's pictures.
uint16_t graphicOf(const ZooSnapperData& s) {
    if (prop::animId(s.anim) == gfx::animFlowerHidden) return gfx::gfxFlower;
    return s.prev ? gfx::gfxSnapperBody : gfx::gfxSnapperHead;
}

void draw(Actor* a) {
    const ZooSnapperData& s = dataOf(a);
    prop::copyFrameWhenStarted(s.words, graphicOf(s), s.anim);
    const auto& camera = drune::systems::camera::cameraOffset;
    const drune::types::Vec2f centre = creature::centreOf(a);
    const int32_t x = (centre.x >> 8) - camera.x, y = (centre.y >> 8) - camera.y + s.yOffset;
    if (x < -16 || x >= 336 || y - 16 < -32 || y - 16 >= 180) return;
    prop::putSprite(s.words, x - 16, y - 16);
}

void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kShape); }
void resume(Actor* a) {
    ZooSnapperData& s = dataOf(a);
    creature::resumeGraphics(a, s, kShape);
    // kShape names the head's graphic, but a segment or a dormant head shows another, so the right
    // picture is copied in here.
    prop::copyFrame(s.words, graphicOf(s), creature::frameOf(s));
}

void destroy(Actor* a) {
    ZooSnapperData& s = dataOf(a);
    creature::destroyGraphics(a, s, kShape);
    Chain* c = chainOf(s);
    if (!c) return;
    if (!s.prev) {
        // The head takes the whole body with it: each segment is marked here, then destroys itself
        // and releases its hold on its next update.
        for (Actor* x = s.next.get(); x; x = dataOf(x).next.get()) {
            dataOf(x).destroyRequest = true;
            x->flags = kGoingFlags;
        }
    } else if (c->tail.get() == a) {
        // Keeps the tail on a living part, as grow places the next segment there.
        c->tail = s.prev;
    }
    // Comes last, since the record is still used above; -1 then marks this part as having none.
    chains::releaseChain(s.chain);
    s.chain = -1;
}

void wrap(Actor* a, int64_t dx, int64_t dy) {
    ZooSnapperData& s = dataOf(a);
    Chain* c = chainOf(s);
    // The origin is shared, so only the head shifts it; if each segment did so too, it would move
    // once per part.
    if (s.prev || !c) return;
    c->originX += static_cast<int32_t>(dx);
    c->originY += static_cast<int32_t>(dy);
}

const char* getName() { return "ZooSnapper"; }

}  // namespace

// Head and segments run on this one table; kSegmentBit at creation and prev afterwards tell them
// apart.
constexpr ActorImpl ZooSnapperImpl = {.getName = getName, .create = create, .destroy = destroy, .update = update,
                                      .draw = draw, .suspend = suspend, .resume = resume, .wrap = wrap,
                                      .canSpawn = zoo::canSpawnSpecies<kSpecies>};

ZooSnapperData& dataOf(Actor* a) { return af::dataOf<ZooSnapperData>(a); }
bool isHead(Actor* a) { return !dataOf(a).prev; }
bool isTail(Actor* a) { return !dataOf(a).next; }
bool facingLeft(Actor* a) { return creature::flipped(dataOf(a)); }

}  // namespace actors::zoo_snapper
