/*
 * Keeps a fixed table of shared chain records and runs the behaviour both kinds of segment have in
 * common. A segment's update starts in beginUpdate, which may destroy it, goes on to stepShared
 * for its state and ends in endUpdate, which animates, moves and meets players. The head writes
 * its position into the record's ring of points and body segments read it back at their own delay,
 * so shifting the write index or a delay moves where a segment stands. Rules chosen by the actor's
 * impl supply state numbers and speeds. Hits relink the chain before anything is destroyed, since
 * destroySegment acts on the links it finds.
 */
#include "actors/creatures/snapperchain.h"

#include <algorithm>

#include "actors/shard/shard.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/spawners.h"
#include "systems/splatfx.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/aiutils.h"

namespace actors::snapper {

constinit Chains chains = {};

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace world = systems::world;
using systems::actors::dataOf;

}  // namespace

// ---- the chain's shared data

int16_t newChain() {
    // The first entry without holders is wiped and handed over with one hold already counted, so
    // its maker needs no holdChain call for that first hold.
    for (int16_t i = 0; i < kMaxChains; ++i) {
        Chain& c = chains.chain[i];
        if (c.holders != 0) continue;
        c = {};
        c.holders = 1;
        return i;
    }
    return -1;
}

void holdChain(int16_t id) {
    if (id >= 0) ++chains.chain[id].holders;
}

// The last release wipes the entry, so a Chain reference kept across this call may read a cleared
// record or, later, another chain's.
void releaseChain(int16_t id) {
    if (id < 0) return;
    Chain& c = chains.chain[id];
    if (c.holders > 0 && --c.holders == 0) c = {};
}

// There is no test for a negative id here, unlike in holdChain and releaseChain, so the caller
// must know that the segment has a chain.
Chain& chainOf(int16_t id) { return chains.chain[id]; }

int64_t freeChains() {
    return std::count_if(std::begin(chains.chain), std::end(chains.chain), [](const Chain& c) { return c.holders == 0; });
}

// Points are whole pixels from the chain's origin, with the 8 fraction bits dropped, so that they
// fit in 16 bits. The 8-bit index goes from 255 to 0 by itself, which works because kPathLength is
// exactly 256.
void recordPoint(Chain& c, const drune::types::Body& body) {
    c.path[c.writeIndex] = {static_cast<int16_t>((body.x >> 8) - c.originX),
                            static_cast<int16_t>((body.y >> 8) - c.originY)};
    c.writeIndex = static_cast<uint8_t>(c.writeIndex + 1);
}

// The cast wraps the slot backwards too: with writeIndex 3, 16 steps back is -13, which becomes
// slot 243. Adding the origin gives world pixels again.
Vec2i pointBack(const Chain& c, int n) {
    const PathPoint p = c.path[static_cast<uint8_t>(c.writeIndex - n)];
    return {p.x + c.originX, p.y + c.originY};
}

void followPath(Actor* a, prop::SpriteWords& words, Chain& c, int lag) {
    const Vec2i p = pointBack(c, lag);
    const int32_t x = p.x * 256, y = p.y * 256;
    // The old position tells the direction, so the flip has to be settled before body.x is
    // overwritten.
    if (x < a->body.x)
        words.attr1 |= prop::kHFlip;
    else if (x > a->body.x)
        words.attr1 &= ~prop::kHFlip;
    a->body.x = x;
    a->body.y = y;
    if (!systems::world::canDespawn(creature::centreOf(a), 0)) c.keepAlive = kKeepAlive;
}

// ---- segments

Segment& segmentOf(Actor* a) {
    // Anything that is not a mini snapper is read as a Snapper, so only segments may be passed in.
    if (a->impl == &MiniSnapperImpl) return dataOf<MiniSnapper>(a);
    return dataOf<Snapper>(a);
}

bool isHead(Actor* a) {
    const Segment& s = segmentOf(a);
    // The chain test comes first because a segment that has let go has -1, which must not be used
    // as an index.
    return s.chain >= 0 && chainOf(s.chain).head.get() == a;
}

// Counts from the given actor toward the tail: a body segment yields the length of the rest of the
// chain, null yields 0.
int chainLength(Actor* head) {
    int n = 0;
    for (Actor* x = head; x; x = segmentOf(x).next.get()) ++n;
    return n;
}

// Bits 3-8 hold the number: 0x20 gives 4, while 0xA0 gives 20 and is cut to 16. There is no lower
// limit, so empty bits give 0.
uint16_t segmentsOf(uint32_t param) { return static_cast<uint16_t>(std::min<uint32_t>(param >> 3 & 0x3F, kMaxSegments)); }

// The given segment waits 1 frame, its neighbours 3, the next ones 5, then 7, which makes the
// wave. Calling this with the anger unchanged starts the wave again and sets the anger timer anew,
// but plays no sound.
void applyAngriness(Actor* a, bool angry) {
    Segment& s = segmentOf(a);
    Chain& c = chainOf(s.chain);
    const chainwork::Rules& r = chainwork::rulesOf(a);
    if (angry && !c.angry) drune::audio::playSound(kSfxAngry);
    c.angry = angry;
    c.angerTimer = angry ? kAngerTime : 0;
    auto rear = [&](Actor* x, int64_t timer) {
        Segment& t = segmentOf(x);
        // A hurt segment keeps its state and timer; it shows the chain's mood later, when
        // resumeWalk picks its animation.
        if (t.state == r.hurt) return;
        t.state = angry ? r.gettingAngry : r.calming;
        t.timer = timer;
    };
    rear(a, 1);
    int64_t t = 3;
    for (Actor* x = s.prev.get(); x; x = segmentOf(x).prev.get(), t += 2) rear(x, t);
    t = 3;
    for (Actor* x = s.next.get(); x; x = segmentOf(x).next.get(), t += 2) rear(x, t);
}

namespace chainwork {

namespace {

constexpr int32_t kGravity = 32;
constexpr int32_t kAccel = 64, kDrag = 17, kTurnSpeed = 102;
constexpr int32_t kSecondPointFall = 128;  // a head falling faster writes two points a frame
constexpr int32_t kStompBounce = -512, kStompJumpBounce = -1408;
constexpr int64_t kDrowning = 999;
constexpr int64_t kRoarTime = 30;
constexpr int64_t kNewHeadTime = 6;

uint32_t flagsAtPixel(int64_t x, int64_t y) { return world::flagsAt(x >> 4, y >> 4); }
// A slope the head walks up, not a wall.
bool slopeOnly(uint32_t f) { return (f & world::cfSlope) && !(f & world::cfSlopeWall); }
// The outermost pixel column inside the body: at x 100 and 16 px wide it is 100 on the left and
// 115 on the right, and the probes count outward from there.
int64_t frontEdge(const Actor* a, bool left) { return left ? (a->body.x >> 8) : (a->body.x >> 8) + a->body.w - 1; }

// Probes 3 px ahead at the body's top and 15 px ahead at 12 px above its bottom; either one solid
// may be a wall. A walkable slope on the low row, 15 or 3 px ahead, overrules that, so the head
// runs up it instead of turning.
bool snapperWallAhead(const Actor* a, bool left) {
    const int64_t d = left ? -1 : 1, front = frontEdge(a, left);
    const int64_t top = a->body.y >> 8, row = top + a->body.h - 12;
    const uint32_t near = flagsAtPixel(front + 3 * d, top), far = flagsAtPixel(front + 15 * d, row);
    if (!((near | far) & world::cfSolid)) return false;
    return !slopeOnly(far) && !slopeOnly(flagsAtPixel(front + 3 * d, row));
}

// One probe, 7 px ahead, decides here. Its row is held at least 1 px below the top, because for a
// body 12 px high or less the usual row would lie at its top or above it.
bool miniWallAhead(const Actor* a, bool left) {
    const int64_t d = left ? -1 : 1, front = frontEdge(a, left);
    const int64_t top = a->body.y >> 8, row = top + a->body.h - 12;
    const uint32_t wall = flagsAtPixel(front + 7 * d, std::max(top + 1, row));
    if (!(wall & world::cfSolid)) return false;
    return !slopeOnly(wall) && !slopeOnly(flagsAtPixel(front + 3 * d, row));
}

constexpr Rules kSnapperRules = {
    .hurt = ssHurt, .following = ssFollowing, .walking = ssWalking, .turning = ssTurning,
    .roaring = ssRoaring, .gettingAngry = ssGettingAngry, .calming = ssCalming, .becomingHead = ssBecomingHead,
    .calmSpeed = 256, .angrySpeed = 384, .stompDepth = 9, .renewsAnger = true, .hurtsFullSize = true,
    .mini = false, .wallAhead = snapperWallAhead,
};
// In 24.8 units the calm and angry speeds are about 0.6 and 0.8 px a frame, against 1 and 1.5 for
// the full snapper.
constexpr Rules kMiniRules = {
    .hurt = msHurt, .following = msFollowing, .walking = msWalking, .turning = msTurning,
    .roaring = msRoaring, .gettingAngry = msGettingAngry, .calming = msCalming, .becomingHead = msBecomingHead,
    .calmSpeed = 153, .angrySpeed = 204, .stompDepth = 4, .renewsAnger = false, .hurtsFullSize = false,
    .mini = true, .wallAhead = miniWallAhead,
};

// The head walks toward its speed; calm it turns at ledges and walls, angry
// only at walls, where its anger may run out.
void walk(Actor* a, Segment& s, Chain& c, const Rules& r) {
    // While this timer runs a calm head starts no turn, whatever lies ahead.
    if (s.timer > 0) --s.timer;
    recordPoint(c, a->body);
    // Angry, it often writes two points a frame, so the chain closes up as it runs.
    if (c.angry && (s.vel.y > kSecondPointFall || (korri::utils::prngStep() & 1) == 0)) recordPoint(c, a->body);
    const int32_t target = c.angry ? r.angrySpeed : r.calmSpeed;
    const bool left = creature::flipped(s);
    // Drag comes off after the pull toward the target, so a steady walk settles 17 below it: a
    // target of 256 leaves 239.
    s.vel.x = creature::approach(s.vel.x, left ? -target : target, kAccel);
    s.vel.x = creature::approach(s.vel.x, 0, kDrag);
    if (!c.angry) {
        const bool skipLedge = !r.mini && world::isMultiplayerMode();
        if (aiutils::shouldTurn(a, left, skipLedge) && s.timer == 0) {
            s.state = r.turning;
            prop::startAnim(s.anim, gfx::animSnapperTurn);
        }
        return;
    }
    // The timer runs down while the head runs, but the return below keeps the chain angry past
    // zero until a wall is met.
    if (c.angerTimer > 0) --c.angerTimer;
    if (!r.wallAhead(a, left)) return;
    // Near a wall the head brakes over several frames and turns once it is slower than 102, about
    // 0.4 px a frame.
    s.vel.x = creature::approach(s.vel.x, 0, kAccel);
    if (std::abs(s.vel.x) < kTurnSpeed) {
        s.state = r.turning;
        prop::startAnim(s.anim, gfx::animSnapperTurnAngry);
    }
    // Calming overwrites a turning state set just above, so the order of these two steps decides
    // which one the head ends up in.
    if (c.angerTimer == 0) applyAngriness(a, false);
}

}  // namespace

const Rules& rulesOf(const Actor* a) { return a->impl == &MiniSnapperImpl ? kMiniRules : kSnapperRules; }
const creature::Kind& kindOf(const Actor* a) { return a->impl == &MiniSnapperImpl ? kMiniSnapper : kSnapper; }

void resumeWalk(Actor* a, Segment& s) {
    const Rules& r = rulesOf(a);
    const Chain& c = chainOf(s.chain);
    const bool head = c.head.get() == a;
    s.state = head ? r.walking : r.following;
    prop::startAnim(s.anim, c.angry ? gfx::animSnapperRun : gfx::animSnapperWalk);
    if (head) return;
    if (Actor* before = s.prev.get()) {
        const int64_t f = segmentOf(before).anim.frame - 1;
        // The segment before may be playing a longer animation, so a frame outside this one
        // becomes the last entry. So does -1: with 4 entries and the other at frame 0, this one
        // starts at 3.
        s.anim.frame = f < 0 || f >= s.anim.anim->count ? s.anim.anim->count - 1 : f;
        s.anim.timer = drune::anims::duration(drune::anims::currentEntry(s.anim)) + 1;
    }
}

// The state numbers come from the rules at run time, so they cannot be case labels and an if chain
// picks the step. A body segment with a settled delay advances only when the head writes a point,
// so the head's branches also decide whether the body moves.
void stepShared(Actor* a, Segment& s, Chain& c, bool head) {
    const Rules& r = rulesOf(a);
    const uint8_t state = s.state;
    if (state == r.hurt) {
        // A hurt head writes on even frames only, so the body creeps on at half pace behind it.
        if (head && (world::state.globalTimer & 1) == 0) recordPoint(c, a->body);
        s.vel.x = creature::approach(s.vel.x, 0, kDrag);
        if (--s.timer <= 0) resumeWalk(a, s);
    } else if (state == r.following || (state == r.walking && !head)) {
        // After a gap opens, the delay drops one point a frame until it meets its target: from 48
        // to 32 takes 16 frames, and the segment glides up instead of jumping.
        s.followDelay = std::max<uint16_t>(static_cast<uint16_t>(s.followDelay - 1), s.followTarget);
    } else if (state == r.walking) {
        walk(a, s, c, r);
    } else if (state == r.turning) {
        if (head) recordPoint(c, a->body);
        if (drune::anims::ended(s.anim)) resumeWalk(a, s);
    } else if (state == r.roaring) {
        // No point is written while roaring or getting angry, so the body stays where it is. The
        // roar's timer is set only once the rearing animation has ended.
        s.vel.x = creature::approach(s.vel.x, 0, kDrag);
        if (prop::animId(s.anim) == gfx::animSnapperRear) {
            if (!drune::anims::ended(s.anim)) return;
            prop::startAnim(s.anim, gfx::animSnapperRoar);
            s.timer = kRoarTime;
        }
        if (--s.timer <= 0) resumeWalk(a, s);
    } else if (state == r.gettingAngry) {
        s.vel = {0, 0};
        if (s.timer > 0) {
            --s.timer;
            return;
        }
        prop::startAnim(s.anim, gfx::animSnapperRear);
        s.state = r.roaring;
    } else if (state == r.calming) {
        if (head) recordPoint(c, a->body);
        if (s.timer > 0)
            --s.timer;
        else
            resumeWalk(a, s);
    } else if (state == r.becomingHead) {
        // The new head walks when its animation ends. If the chain is calm by then, applyAngriness
        // replaces the walking state with getting angry, and the timer is cleared before that
        // because it sets its own.
        if (!drune::anims::ended(s.anim)) return;
        s.state = r.walking;
        if (c.angry) {
            prop::startAnim(s.anim, gfx::animSnapperRun);
        } else {
            prop::startAnim(s.anim, gfx::animSnapperWalk);
            s.timer = 0;
            applyAngriness(a, true);
        }
    } else {
        // States outside the shared set, such as hiding and emerging, just have their timer run
        // down here.
        --s.timer;
    }
}

// On null the actor has been destroyed and the caller must stop. The hit guard is lowered by the
// head alone, since 16 segments each lowering it would use up its 5 frames in one.
Chain* beginUpdate(Actor* a, Segment& s, bool& head) {
    if (s.dying || s.chain < 0) {
        systems::actors::destroyActor(a);
        return nullptr;
    }
    Chain& c = chainOf(s.chain);
    head = c.head.get() == a;
    if (head && c.hitCooldown > 0) --c.hitCooldown;
    a->flags &= ~systems::actors::afCarried;
    return &c;
}

void endUpdate(Actor* a, Segment& s, Chain& c, bool head, bool emerging, bool hidden) {
    drune::anims::update(s.anim);
    // The sprite flips as the turn reaches entry 2, so the animation must be updated before this
    // test.
    if (s.state == rulesOf(a).turning && drune::anims::startedEntry(s.anim, 2)) s.words.attr1 ^= prop::kHFlip;
    int32_t headDx = 0;
    if (!moveSegment(a, s, c, head, headDx)) return;
    touchPlayers(a, c, head, headDx, emerging, hidden);
}

bool moveSegment(Actor* a, Segment& s, Chain& c, bool head, int32_t& headDx) {
    if (!head) {
        followPath(a, s.words, c, s.followDelay);
        return true;
    }
    s.vel.y += kGravity;
    // The move is measured rather than taken from the velocity, so a head stopped by a wall does
    // not push along the player it touches.
    const int32_t x0 = a->body.x;
    const uint32_t met = creature::walkMove(a, s);
    headDx = a->body.x - x0;
    // The cells under its feet count too: walking keeps it on top of a pool's
    // surface without a move down into it.
    const int64_t l = a->body.x >> 8, feet = (a->body.y >> 8) + a->body.h;
    const uint32_t under = world::getRectCellFlags({l, feet, l + a->body.w, feet + 1});
    // The damage of 999 is far above either kind's health constant. The hit may destroy the actor,
    // so nothing here touches it afterwards.
    if (((met | under) & world::cfLiquid) && !s.dying) {
        const HitInfo drown = {.kind = systems::actors::hkShot, .source = nullptr, .damage = kDrowning, .player = 0};
        a->impl->hit(a, &drown);
        return false;
    }
    // Destroying the head takes the body with it, so a head far away must stay while a body
    // segment is still near. Followers refill this count and the head runs it down.
    if (c.keepAlive > 0) {
        --c.keepAlive;
        a->flags |= systems::actors::afNeverDespawn;
    } else {
        a->flags &= ~systems::actors::afNeverDespawn;
    }
    return true;
}

void touchPlayers(Actor* a, Chain& c, bool head, int32_t headDx, bool emerging, bool hidden) {
    const Rules& r = rulesOf(a);
    const int64_t top = a->body.y >> 8, left = a->body.x >> 8;
    // The stomp cooldown runs down with the head's frames, once a frame
    // however many players there are.
    bool lowered = false;
    auto lowerCooldown = [&] {
        if (!head || lowered || c.stompCooldown == 0) return;
        --c.stompCooldown;
        lowered = true;
    };
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!mp::mplayerIsAffectable(p) || hidden) {
            lowerCooldown();
            continue;
        }
        const mp::PlayerFields f = mp::mplayerFields(p);
        const Body pb = f.body;
        const int64_t feet = (pb.y >> 8) + pb.h, pl = pb.x >> 8, pr = pl + pb.w;
        // A stomp needs a player who is not rising faster than 0.25 px a frame, with feet between
        // the segment's top and the band's end, and 1 px of slack on either side. For a body 20 px
        // high at y 100 with a stompDepth of 9, feet from 100 to 111 count.
        if (f.vel.y >= -64 && feet >= top && feet <= top + a->body.h - r.stompDepth && pr >= left - 1 &&
            pl <= left - 1 + a->body.w + 2 && !emerging) {
            prop::throwPlayerUp(p, kStompBounce, kStompJumpBounce);
            c.stompCooldown = kStompCooldown;
            lowered = true;  // a fresh cooldown starts running down next frame
            drune::audio::playSound(kSfxStomp);
            if (!c.angry)
                applyAngriness(a, true);
            else if (r.renewsAnger)
                c.angerTimer = kAngerTime;
            continue;
        }
        // Contact is ignored during the cooldown, so a player just bounced is not hurt by the
        // segments he is still touching.
        if (c.stompCooldown > 0) {
            lowerCooldown();
            continue;
        }
        if (!prop::overlaps(a->body, pb)) continue;
        if (!r.hurtsFullSize && !mp::mplayerIsDodaRovwell(p)) continue;
        if (mp::mplayerIsDamageable(p)) {
            mp::mplayerHit(p, {.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = p});
            const int d = creature::sign(creature::centreX(pb) - creature::centreX(a->body));
            // A player falling faster than 2 px a frame onto an emerging segment is thrown
            // sideways at 3 px and his vertical knockback is left alone; otherwise he goes 2 px
            // across and 3 px up.
            if (emerging && f.vel.y > 512)
                f.knockbackVel.x = 768 * d;
            else
                f.knockbackVel = {512 * d, -768};
        } else if (head) {
            mp::mplayerMoveBy(p, {headDx, 0});
        }
    }
}

void linkAfter(Chain& c, Actor* after, Actor* seg) {
    segmentOf(after).next = systems::actors::ActorRef(seg);
    segmentOf(seg).prev = systems::actors::ActorRef(after);
    c.tail = systems::actors::ActorRef(seg);
}

void tryMakeCapturable(Actor* a, Segment& s) {
    const Chain& c = chainOf(s.chain);
    // The two counts differ while segments are still to come out of the ground, and a head that is
    // alone for that reason is not the last one.
    if (s.prev || s.next || c.createdCount != c.segmentCount) return;
    creature::offerCapture(a, s, kSnapper);
}

uint32_t hitSegment(Actor* a, const HitInfo* info) {
    const HitInfo& hit = *info;
    Segment& s = segmentOf(a);
    if (s.dying || s.chain < 0) return 0;
    Chain& c = chainOf(s.chain);
    const Rules& r = rulesOf(a);
    // A hit on any segment guards the whole chain for a few frames.
    if (c.hitCooldown > 0) return 0;
    c.hitCooldown = kHitCooldown;
    // The hurt state must be set before applyAngriness, which passes over hurt segments; otherwise
    // this one would rear up instead of flinching.
    s.state = r.hurt;
    s.timer = kHurtTime;
    s.health -= hit.damage;
    if (!c.angry) applyAngriness(a, true);
    if (s.health >= 1) {
        creature::playImpactSound();
        creature::startHurtAnim(s, kindOf(a));
        if (!r.mini) tryMakeCapturable(a, s);
        return creature::kHitTaken;
    }
    const drune::types::Vec2f centre = creature::centreOf(a);
    if (r.mini)
        systems::debris::createMiniSplat({centre.x, centre.y - 4 * 256});
    else
        systems::splatfx::create({centre.x >> 8, centre.y >> 8}, false);
    drune::audio::playSound(creature::kSfxDefeat);
    // Both counts drop together, so a chain that was complete still compares as complete in
    // tryMakeCapturable.
    --c.segmentCount;
    --c.createdCount;
    Actor* next = s.next.get();
    if (Actor* before = s.prev.get()) {
        // A body segment: the chain closes up behind it.
        segmentOf(before).next = s.next;
        if (next)
            segmentOf(next).prev = s.prev;
        else
            c.tail = s.prev;
        // Only the targets change, and stepShared brings the delays down to them. With delays of
        // 16, 32 and 48, killing the middle one sends the last toward 32.
        for (Actor* x = next; x; x = segmentOf(x).next.get()) segmentOf(x).followTarget -= kSegmentSpacing;
        s.next = s.prev = {};
        systems::actors::destroyActor(a);
        return creature::kHitDefeated;
    }
    if (!next) {
        if (!r.mini) return creature::defeat(a, kSnapper, hit, kSnapper.respawnDelay, false);
        if (hit.kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(hit.player));
        creature::setRespawnDelay(a, kMiniSnapper.respawnDelay);
        systems::actors::destroyActor(a);
        return creature::kHitDefeated;
    }
    // The head: the next segment takes the lead and the record.
    if (systems::spawners::Spawner* record = systems::spawners::spawnerOf(a)) {
        // The spawner's record is moved to the new head and the old one's backRef cleared before
        // it is destroyed, so the record goes on with the chain.
        record->actor = next;
        next->backRef = &record->actor;
        a->backRef = nullptr;
    }
    Segment& n = segmentOf(next);
    n.prev = {};
    // The lead has to pass on before destroyActor: destroySegment marks the followers of whichever
    // actor is still the head as dying.
    c.head = systems::actors::ActorRef(next);
    n.state = r.becomingHead;
    prop::startAnim(n.anim, c.angry ? gfx::animSnapperNewHeadAngry : gfx::animSnapperNewHead);
    n.timer = kNewHeadTime;
    if (!r.mini) tryMakeCapturable(next, n);
    // The new head stands 16 points back, so the newer points are dropped and the delays behind it
    // shrink by as much. With writeIndex 100, a delay of 32 reads slot 68; afterwards 84 less 16
    // is still 68, and nobody jumps.
    c.writeIndex = static_cast<uint8_t>(c.writeIndex - kSegmentSpacing);
    for (Actor* x = n.next.get(); x; x = segmentOf(x).next.get()) {
        Segment& t = segmentOf(x);
        t.followDelay -= kSegmentSpacing;
        t.followTarget -= kSegmentSpacing;
    }
    s.next = {};
    systems::actors::destroyActor(a);
    return creature::kHitDefeated;
}

// Points are relative to the origin, so moving it shifts the whole path at once. Body segments
// must not do the same, or the shift would be added once for each.
void wrapChain(Actor* a, int64_t dx, int64_t dy) {
    if (!isHead(a)) return;
    Chain& c = chainOf(segmentOf(a).chain);
    c.originX += static_cast<int32_t>(dx);
    c.originY += static_cast<int32_t>(dy);
}

void destroySegment(Actor* a) {
    Segment& s = segmentOf(a);
    creature::destroyGraphics(a, s, kindOf(a));
    if (s.chain < 0) return;
    Chain& c = chainOf(s.chain);
    if (c.head.get() == a) {
        // The followers are only marked here; each destroys itself in its next beginUpdate and
        // keeps its hold on the chain until then.
        for (Actor* x = s.next.get(); x; x = segmentOf(x).next.get()) {
            segmentOf(x).dying = true;
            x->flags = kDyingFlags;
        }
    } else if (c.tail.get() == a) {
        c.tail = s.prev;
    }
    releaseChain(s.chain);
    // With -1 in place, a second call cannot release the chain twice.
    s.chain = -1;
}

}  // namespace chainwork

void moduleInit() { chains = {}; }
WENDLE_MODULE(536, actors_snapper, moduleInit)
WENDLE_MODULE_STATE(actors_snapper, chains)

}  // namespace actors::snapper
