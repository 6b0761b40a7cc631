/*
 * Runs a worm that stretches out of a nest along a level polyline toward the player. The nest
 * claims one of the shared records in `state`, makes a head actor and a linked chain of segment
 * actors, and hands them the record's index. On each active update the nest moves the tip, lays
 * the parts out behind it and eases their shown positions; head and segments take their bodies,
 * contacts and sprites from those. Hits go back into the record as retreat and hold. Once the head
 * is finished, the nest drops shards, swallows shots and may work as a door, using the scripts at
 * the end.
 */
#include "actors/bolly/bolly.h"

#include <algorithm>
#include <cstdlib>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/dodarov.h"
#include "actors/door.h"
#include "actors/shard/shard.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "drune/utils.h"
#include "korri/bios.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::bolly {

State state;

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace player = systems::player;
namespace world = systems::world;
namespace cs = systems::cutscene;

constexpr uint16_t kNestGraphic = gfx::gfxBollyNest, kLipGraphic = gfx::gfxBollyNestLip;
constexpr uint16_t kHeadGraphic = gfx::gfxBollyHead, kRingGraphic = gfx::gfxBollyRing;
constexpr uint16_t kPlainGraphic = gfx::gfxBollyPlainA;  // the first of six plain looks
constexpr int kPlainLooks = 6;
constexpr uint16_t kRest = 0, kOpening = gfx::animBollyOpening, kClosing = gfx::animBollyClosing,
                   kOpenPlain = gfx::animBollyOpenPlain, kOpenHead = gfx::animBollyOpenHead,
                   kFlinch = gfx::animBollyFlinch, kHit = gfx::animBollyHit, kRingBlink = gfx::animBollyRingBlink;
constexpr uint16_t kSfxSegmentShot = 31, kSfxEnter = 165;
constexpr int32_t kPx = 256;
constexpr int32_t kLinkLength = 18;  // px between parts along the path
// In 24.8: a head hit pushes back 24 px, a burst 18 px, which is one link, and the pushes are
// worked in or off at 2 px an update.
constexpr int32_t kHeadPush = 6144, kBurstPush = 4608, kPushStep = 512;
// Hold restarts at 60 with a head hit or a burst and counts down. While it is above 40, a head
// forced home counts as beaten; at 40 or below it only withdraws.
constexpr int64_t kHold = 60, kHoldForcesBack = 40;
constexpr uint16_t kBurstFrames = 14;
constexpr int64_t kShardTimer = 40;
constexpr uint8_t kNestLayer = 150, kHeadLayer = 95, kSegmentLayer = 96;
constexpr uint32_t kPartFlags = actorsys::afNotObstacle | actorsys::afNeverDespawn;
constexpr uint32_t kProjectileMark = 0x8;  // the players' shots carry it
constexpr int32_t kKnockback = 512;
// An empty box is inverted, from +kEmpty to -kEmpty. It overlaps nothing, it leaves a union by min
// and max unchanged, and left > right tells it apart.
constexpr int64_t kEmpty = 9999999;

int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int32_t toward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}
const gfx::GfxData& graphicOf(uint16_t id) { return gfx::staticGfxData[id]; }
void play(AnimState& a, uint16_t id) { prop::startAnim(a, id); }
uint16_t playing(const AnimState& a) { return prop::animId(a); }

BollyNest& nestOf(Actor* a) { return actorsys::dataOf<BollyNest>(a); }
BollyHead& headOf(Actor* a) { return actorsys::dataOf<BollyHead>(a); }
BollySegment& segmentOf(Actor* a) { return actorsys::dataOf<BollySegment>(a); }

Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * (kPx / 2), a->body.y + a->body.h * (kPx / 2)}; }
Vec2f playerCentre() { return {player::state.center.x * kPx, player::state.center.y * kPx}; }

// ---- the parts' graphics, held while the nest is resumed

int shiftFor(int tileCount) {
    // The smallest power of two that holds the tiles: 4 tiles give 2, 5 give 3.
    int s = 0;
    while ((1 << s) < tileCount) ++s;
    return s;
}

// A tile of -1 means nothing is held, so taking twice is harmless. The graphic must be set before
// the call. The current frame is copied at once, since the draws copy only when a frame starts.
void takePartGraphics(WormPart& p) {
    if (p.kind == pkNone || p.tile >= 0) return;
    const gfx::GfxData& g = graphicOf(p.graphic);
    const int count = static_cast<int>(g.frameSize / 8);
    p.tile = static_cast<int16_t>(tiles::allocObjTiles(count, shiftFor(count)));
    p.bank = static_cast<uint8_t>(gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
    gfx::copyObjFrame(g, drune::anims::frameNumber(drune::anims::currentEntry(p.anim)), p.tile);
}

// The palette is found through the graphic, so p.graphic must stay the same between taking and
// giving.
void givePartGraphics(WormPart& p) {
    if (p.kind == pkNone || p.tile < 0) return;
    tiles::freeObjTiles(p.tile);
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(p.graphic).paletteId]);
    p.tile = -1;
}

// ---- the worm records

int8_t takeWorm() {
    // The first free record, reset to its defaults, or -1 when all are in use.
    for (int8_t i = 0; i < kWorms; ++i)
        if (!state.used[i]) {
            state.used[i] = true;
            state.worms[i] = Worm{};
            return i;
        }
    return -1;
}

bool freeWorm() {
    for (bool u : state.used)
        if (!u) return true;
    return false;
}

// Null for -1, for an index out of range and for a record given back; the callers rely on this and
// then do nothing.
Worm* worm(int8_t i) { return i >= 0 && i < kWorms && state.used[i] ? &state.worms[i] : nullptr; }

// ---- the nest

const systems::levels::Polyline* pathOf(uint32_t id) {
    // Null without a level, for an id past the level's list, or for a polyline without a point.
    // The nest then stays but its worm doesn't move.
    const systems::levels::LevelData* level = world::state.level;
    if (!level || static_cast<int64_t>(id) >= level->polylineCount) return nullptr;
    const systems::levels::Polyline* line = &level->polylines[id];
    return line->count >= 1 ? line : nullptr;
}

// Polyline point i of the nest's path moved by its offset, 24.8.
Vec2f pathPoint(const BollyNest& n, const systems::levels::Polyline& path, int64_t i) {
    return {static_cast<int32_t>((path.points[i].x + n.pathOffsetX) * kPx),
            static_cast<int32_t>((path.points[i].y + n.pathOffsetY) * kPx)};
}

const char* nestName() { return "BollyNest"; }

void takeNestGraphics(BollyNest& n) {
    prop::takeGraphics(n.nestWords, kNestGraphic, 4);
    prop::takeGraphics(n.lipWords, kLipGraphic, 1);
    n.held = true;
    n.uploadPending = true;
}

void giveNestGraphics(BollyNest& n) {
    // Suspend and destroy both come here, so a nest destroyed while suspended must not give its
    // graphics a second time.
    if (!n.held) return;
    prop::giveGraphics(n.nestWords, kNestGraphic);
    prop::giveGraphics(n.lipWords, kLipGraphic);
    n.held = false;
}

// The player came out of another nest's door: small, and running out.
void emerge(Actor* a, const BollyNest& n) {
    // While isDodaRovwell() holds, the player is only placed; shrinking, turning and running out
    // are left out.
    if (!player::isDodaRovwell()) {
        player::links::minimiseInstantly();
        player::state.hflip = !n.mirrored;
        // Arriving through EnterBollyNest, that script is still running and does the run itself,
        // so a second one must not start.
        if (!cs::scriptInProgress()) cs::startScript(LeaveBollyNest);
    }
    const Vec2f c = centreOf(a);
    drune::types::Body& b = player::state.body;
    b.x = c.x - b.w * (kPx / 2);
    b.y = c.y - b.h * (kPx / 2) - 2 * kPx;
    // playerCentre() reads this copy of the centre, so it has to follow the body at once.
    player::state.center = player::bodyCenter(b);
}

void nestCreate(Actor* a, uint32_t param) {
    BollyNest& n = actorsys::startData<BollyNest>(a);
    a->layer = kNestLayer;
    a->flags = 0;
    const SpawnInfo* info = prop::spawnInfoOf(a);
    // Read before the body is moved for its size and mirroring: the offsets measure how far the
    // actor stands from its spawn record, plus 1 px, and carry the path's points along by as much.
    const int32_t bx = a->body.x >> 8, by = a->body.y >> 8;
    n.pathOffsetX = info ? bx - static_cast<int32_t>(info->x) + 1 : 1;
    n.pathOffsetY = info ? by - static_cast<int32_t>(info->y) + 1 : 1;
    a->body.w = a->body.h = 32;
    n.mirrored = mirroredOf(param);
    if (n.mirrored) a->body.x -= 32 * kPx;
    a->body.y -= 16 * kPx;
    n.polylineId = static_cast<uint16_t>(polylineOf(param));
    n.worm = takeWorm();
    Worm* w = worm(n.worm);
    if (!w) {  // canSpawn keeps this from happening
        // n.worm is -1 and no graphics are held yet, and nestDestroy copes with both.
        actorsys::destroyActor(a);
        return;
    }
    w->reach = reachOf(param);
    n.lip = {a->body.x, a->body.y};
    n.nestWords = prop::spriteWords(kNestGraphic, 2, n.mirrored);
    n.lipWords = prop::spriteWords(kLipGraphic, 3, n.mirrored);
    takeNestGraphics(n);

    const Vec2f c = centreOf(a);
    const Vec2f pc = playerCentre();
    // A player within 32 px on both axes as the nest is made has just come out of it.
    const bool emerging = std::abs(pc.x - c.x) <= 32 * kPx && std::abs(pc.y - c.y) <= 32 * kPx;
    if (emerging) {
        emerge(a, n);
        n.mouthLeft = false;
    }

    // Parts wait 8 px left of and above the centre. That is a distance of 16 by manhattan(), just
    // short of what updatePart and updateHeadPart need to count a part as out.
    const Vec2f start = {c.x - 8 * kPx, c.y - 8 * kPx};
    // Part 0 is the tip, which steers but has no picture, and part 1 is the head. Behind it rings
    // take the even numbers and plain parts the odd ones.
    for (int i = 0; i < kParts; ++i) init(w->parts[i], i == 0 ? pkNone : i == 1 ? pkHead : i % 2 == 0 ? pkRing : pkPlain, start);

    Actor* head = actorsys::createImpl(&BollyHeadImpl, c, kHeadLayer, 0);
    n.head = ActorRef(head);
    Actor* previous = head;
    for (int k = 0; k < kSegments && previous; ++k) {
        Actor* s = actorsys::createImpl(&BollySegmentImpl, c, kSegmentLayer, 0);
        if (!s) break;
        BollySegment& seg = segmentOf(s);
        // Segment 0 carries parts 2 and 3, segment 1 parts 4 and 5, and so on. A segment refers to
        // slots, so after a burst it shows whatever part has moved into them.
        seg.parts[0] = static_cast<uint8_t>(2 * k + 2);
        seg.parts[1] = static_cast<uint8_t>(2 * k + 3);
        seg.worm = n.worm;
        if (previous == head) headOf(head).firstSegment = ActorRef(s);
        else segmentOf(previous).next = ActorRef(s);
        previous = s;
    }
    if (head) {
        headOf(head).worm = n.worm;
        headOf(head).nest = ActorRef(a);
    }

    const systems::spawners::Spawner* record = prop::spawnerOf(a);
    const int64_t shard = record && info ? actors::shard::getShardIndex(info) : 0;
    // With the shard already collected, or the player coming out, the worm starts beaten and the
    // nest goes straight to its open state.
    if (!emerging && !actors::shard::isShardIndexCollected(shard)) {
        w->mode = wmActive;
    } else {
        w->mode = wmGone;
        for (WormPart& p : w->parts) {
            p.state = psFinished;
            play(p.anim, kRest);
        }
    }
}

// Graphics and record are given back here, but head and segments are only marked dead and destroy
// themselves in their own next update. They test `dead` before looking up the record, since
// another nest may hold it by then.
void nestDestroy(Actor* a) {
    BollyNest& n = nestOf(a);
    giveNestGraphics(n);
    if (Worm* w = worm(n.worm)) {
        for (WormPart& p : w->parts) {
            givePartGraphics(p);
            p.kind = pkNone;
        }
        state.used[n.worm] = false;
    }
    n.worm = -1;
    Actor* head = n.head.get();
    if (!head) return;
    BollyHead& h = headOf(head);
    h.dead = true;
    head->flags = actorsys::afNoDraw | actorsys::afNotObstacle;
    for (Actor* s = h.firstSegment.get(); s; s = segmentOf(s).next.get()) {
        segmentOf(s).dead = true;
        s->flags = actorsys::afNoDraw | actorsys::afNotObstacle;
    }
}

// The nest holds the graphics of all the worm's parts, so it gives and takes them for the head and
// the segments too.
void nestSuspend(Actor* a) {
    BollyNest& n = nestOf(a);
    giveNestGraphics(n);
    if (Worm* w = worm(n.worm))
        for (WormPart& p : w->parts) givePartGraphics(p);
}

void nestResume(Actor* a) {
    BollyNest& n = nestOf(a);
    takeNestGraphics(n);
    if (Worm* w = worm(n.worm))
        for (WormPart& p : w->parts) takePartGraphics(p);
}

// The tip moves along the path toward the length it should be at.
void moveTip(BollyNest& n, Worm& w, const systems::levels::Polyline& path) {
    // Progress and target are lengths along the path in 24.8. Growing heads for point pathIndex,
    // shrinking for the point before it.
    const int32_t step = n.target - n.progress;
    const int32_t d = sign(step);
    if (d == 0) return;
    const int32_t limit = std::min(std::abs(step), n.maxStep);
    // Retracting from point 0 there is no earlier point: the tip stays there.
    if (d < 0 && n.pathIndex == 0) return;
    const Vec2f ref = pathPoint(n, path, d > 0 ? n.pathIndex : n.pathIndex - 1);
    Vec2f& tip = w.parts[0].targetPos;
    const int32_t dx = ref.x - tip.x, dy = ref.y - tip.y;
    // Reaching a point only changes the index, and the tip moves on with the next update. At the
    // last point the index stays, so tip and progress stop there.
    if (dx == 0 && dy == 0) {
        if (d > 0 && n.pathIndex + 1 < path.count) ++n.pathIndex;
        else if (d < 0 && n.pathIndex > 0) --n.pathIndex;
        return;
    }
    int32_t moved;
    // One axis moves per update, the one with more left to go, and a tie goes to y. Progress
    // therefore counts horizontal plus vertical distance, the same measure layOutChain uses.
    if (std::abs(dy) < std::abs(dx)) {
        moved = std::min(std::abs(dx), limit);
        tip.x += sign(dx) * moved;
    } else {
        moved = std::min(std::abs(dy), limit);
        tip.y += sign(dy) * moved;
    }
    n.progress += d * moved;
}

// The head turns toward the tip's side of it.
void steerHead(Worm& w, Actor* head) {
    if (!head) return;
    BollyHead& h = headOf(head);
    const Vec2f v = {w.parts[0].shownPos.x - w.parts[1].shownPos.x, w.parts[0].shownPos.y - w.parts[1].shownPos.y};
    const int64_t vx = v.x >> 8, vy = v.y >> 8;
    // Under 2 px the direction is mostly rounding, so the old one is kept: (1, 1) gives 2 and is
    // skipped, (2, 0) gives 4 and counts.
    if (vx * vx + vy * vy < 3) return;
    // The direction eases by 16 an update on each axis, so turning from 256 to -256 takes 32
    // updates rather than snapping round.
    h.dirX = toward(h.dirX, std::clamp(v.x, -256, 256), 16);
    h.dirY = toward(h.dirY, std::clamp(v.y, -256, 256), 16);
    h.angle = static_cast<uint16_t>(::ArcTan2(static_cast<int16_t>(h.dirX), static_cast<int16_t>(h.dirY)));
}

// The parts behind the tip, one link apart, back along the path to point 0.
void layOutChain(const BollyNest& n, Worm& w, const systems::levels::Polyline& path) {
    // Walks back from the tip in whole pixels and sets a part down after every 18, carrying what
    // is left of a link round the corners. On a straight path with the tip 40 px out, the head is
    // put at 22 and part 2 at 4. Then the path ends, and the parts behind keep their earlier
    // targets.
    int32_t x = w.parts[0].targetPos.x >> 8, y = w.parts[0].targetPos.y >> 8;
    int32_t budget = kLinkLength;
    int part = 1;
    int64_t idx = n.pathIndex - 1;
    while (idx >= 0 && part < kParts) {
        const Vec2f ref = pathPoint(n, path, idx);
        const int32_t dx = (ref.x >> 8) - x, dy = (ref.y >> 8) - y;
        if (dx == 0 && dy == 0) {
            --idx;
            continue;
        }
        int32_t moved;
        if (std::abs(dy) < std::abs(dx)) {
            moved = std::min(std::abs(dx), budget);
            x += sign(dx) * moved;
        } else {
            moved = std::min(std::abs(dy), budget);
            y += sign(dy) * moved;
        }
        budget -= moved;
        if (budget == 0) {
            w.parts[part++].targetPos = {x * kPx, y * kPx};
            budget = kLinkLength;
        }
    }
}

int64_t manhattan(Vec2f a, Vec2f b) { return std::abs((a.x >> 8) - (b.x >> 8)) + std::abs((a.y >> 8) - (b.y >> 8)); }

void updateHeadPart(WormPart& p, const Worm& w, Vec2f nest) {
    const int64_t m = manhattan(p.shownPos, nest);
    switch (p.state) {
        case psIn:
            // Coming out needs more than 18 px and going back less than 16, so a head resting near
            // the mouth doesn't flicker between the two.
            if (m > 18) {
                p.state = psOut;
                play(p.anim, kOpening);
            }
            return;
        case psOut:
            if (m < 16) {
                // Home again soon after a hit, the head is beaten; otherwise it closes and can
                // come out again.
                if (w.hold <= kHoldForcesBack) {
                    p.state = psIn;
                    play(p.anim, kClosing);
                } else {
                    p.state = psHit;
                    play(p.anim, kRest);
                }
            } else if (drune::anims::ended(p.anim)) {
                play(p.anim, kOpenHead);
            }
            return;
        case psHit:
            // updateActive finds this state on its next update and ends the worm.
            if (m < 5) p.state = psFinished;
            return;
        default: return;
    }
}

// A hit body part bursts: mud, the parts behind it close up, a new one at
// the tail, and the worm is pushed back.
void burst(Worm& w, int i, Vec2f nest) {
    WormPart& p = w.parts[i];
    for (int k = 0; k < 4; ++k) {
        const int32_t vx = korri::utils::randomBelow(1025) - 512;
        const int32_t vy = korri::utils::randomBelow(513) - 768;
        systems::debris::createTinyMudParticle(p.shownPos, {vx, vy});
    }
    // p names a slot, which the shift below fills with the next part, so the kind is saved and the
    // graphics are given back first.
    const uint8_t kind = p.kind;
    givePartGraphics(p);
    // Each copy takes its tile number along, so the last slot is then cleared without giving: its
    // graphics belong to the slot before it. The new tail part has the burst one's kind and takes
    // graphics of its own.
    for (int j = i; j + 1 < kParts; ++j) w.parts[j] = w.parts[j + 1];
    w.parts[kParts - 1] = {};
    init(w.parts[kParts - 1], kind, {nest.x - 8 * kPx, nest.y - 8 * kPx});
    w.retreat += kBurstPush;
    w.hold = kHold;
}

void updatePart(Worm& w, int i, Vec2f nest) {
    WormPart& p = w.parts[i];
    if (p.kind == pkNone) return;
    const int64_t m = manhattan(p.shownPos, nest);
    switch (p.state) {
        case psIn:
            if (m > 16) {
                p.state = psOut;
                play(p.anim, kOpening);
            }
            return;
        case psOut:
            if (m < 14) {
                p.state = psIn;
                play(p.anim, kClosing);
            } else if (drune::anims::ended(p.anim)) {
                play(p.anim, p.kind == pkRing ? kRingBlink : kOpenPlain);
            }
            return;
        case psHit:
            // The timer set by takeShots runs through 14 updates, and the part bursts on the next.
            // The part that closes up into this slot is first updated a frame later.
            if (p.burstTimer > 0) {
                --p.burstTimer;
                return;
            }
            burst(w, i, nest);
            return;
        default: return;
    }
}

void updateActive(Actor* a, BollyNest& n, Worm& w) {
    const Vec2f c = centreOf(a);
    const Vec2f pc = playerCentre();
    const int64_t dx = (pc.x - c.x) >> 8, dy = (pc.y - c.y) >> 8;
    // The sum is formed in 64 bits and capped, as Sqrt takes an unsigned 32-bit value.
    const int64_t dist = ::Sqrt(static_cast<uint32_t>(std::min<int64_t>(dx * dx + dy * dy, UINT32_MAX)));
    // Head hits arrive through the queue, so 24 px are spread over 12 updates, while a burst adds
    // to the retreat directly. The retreat stays while hold counts down and then wears off.
    if (w.retreatQueue > 0) {
        const int32_t take = std::min(w.retreatQueue, kPushStep);
        w.retreatQueue -= take;
        w.retreat += take;
    }
    if (w.hold == 0) w.retreat = toward(w.retreat, 0, kPushStep);
    else --w.hold;
    if (w.parts[1].state == psFinished) {
        w.mode = wmGone;
        // The shard index is marked collected here, as the worm is beaten, before the pieces that
        // updateGone drops exist.
        w.shardTimer = kShardTimer;
        if (prop::spawnerOf(a))
            if (const SpawnInfo* info = prop::spawnInfoOf(a)) actors::shard::setShardIndexCollected(actors::shard::getShardIndex(info));
        return;
    }
    // The nearer the player, the longer the worm: with a reach of 100 px, a distance of 40 and a
    // retreat of 24, the target is 36 px. Beyond the reach it is 0, as it is for a beaten head.
    n.target = w.parts[1].state == psHit
                   ? 0
                   : std::max<int32_t>(static_cast<int32_t>(std::clamp<int64_t>(w.reach - dist, 0, w.reach) * kPx) - w.retreat, 0);
    const systems::levels::Polyline* path = pathOf(n.polylineId);
    if (path) moveTip(n, w, *path);
    steerHead(w, n.head.get());
    if (path) layOutChain(n, w, *path);
    for (WormPart& p : w.parts) {
        // A quarter of the remaining way each update, so the body trails its targets smoothly. The
        // shift rounds down: a gap of 3/256 px to the right or below is left as it is.
        p.shownPos.x += (p.targetPos.x - p.shownPos.x) >> 2;
        p.shownPos.y += (p.targetPos.y - p.shownPos.y) >> 2;
    }
    updateHeadPart(w.parts[1], w, c);
    // Goes by the linked segments rather than the record's slots, so a chain that was cut short at
    // creation leaves its missing parts alone.
    if (Actor* head = n.head.get())
        for (Actor* s = headOf(head).firstSegment.get(); s; s = segmentOf(s).next.get()) {
            updatePart(w, segmentOf(s).parts[0], c);
            updatePart(w, segmentOf(s).parts[1], c);
        }
}

// A player shot, charge shot or mini bullet.
bool isPlayerShot(const Actor* o) {
    return o->impl == &actors::bullet::BulletImpl || o->impl == &actors::chargeshot::ChargeShotImpl ||
           o->impl == &actors::dodarov::MiniBulletImpl;
}

// Anything that isn't a bullet or charge shot is taken for a mini bullet here and in eat, so
// callers must ask isPlayerShot first.
bool edible(Actor* o) {
    if (o->impl == &actors::bullet::BulletImpl) return actors::bullet::isEdible(o);
    if (o->impl == &actors::chargeshot::ChargeShotImpl) return actors::chargeshot::isEdible(o);
    return actors::dodarov::isEdible(o);
}

void eat(Actor* o) {
    if (o->impl == &actors::bullet::BulletImpl) actors::bullet::setEaten(o);
    else if (o->impl == &actors::chargeshot::ChargeShotImpl) actors::chargeshot::setEaten(o);
    else actors::dodarov::setEaten(o);
}

// The beaten nest draws the shots at its mouth in and swallows them.
void swallowShots(Actor* a, const BollyNest& n) {
    // The catching box reaches 25 px out on the mouth's side: left, or right when mirrored.
    const int32_t left = a->body.x - (n.mirrored ? 0 : 25 * kPx);
    const int32_t right = a->body.x + a->body.w * kPx + (n.mirrored ? 25 * kPx : 0);
    const int32_t top = a->body.y + 4 * kPx, bottom = a->body.y + a->body.h * kPx - 3 * kPx;
    const Vec2f c = centreOf(a);
    for (Actor* o = actorsys::firstActor(); o; o = actorsys::nextActor(o)) {
        if (!isPlayerShot(o)) continue;
        const Vec2f oc = centreOf(o);
        if (oc.x < left || oc.x >= right || oc.y < top || oc.y >= bottom) continue;
        // Shots are drawn up or down by at most 2 px an update toward 1 px below the centre, and
        // go only when within 3 px of it sideways.
        o->body.y += std::clamp(c.y + kPx - oc.y, -2 * kPx, 2 * kPx);
        if (std::abs(oc.x - c.x) <= 3 * kPx && edible(o)) eat(o);
    }
}

void updateGone(Actor* a, BollyNest& n, Worm& w) {
    const Vec2f c = centreOf(a);
    // From 40 the timer leaves a remainder of 1 at 33, 25, 17, 9 and 1, so five shards fly out on
    // the mouth's side.
    if (w.shardTimer > 0 && --w.shardTimer % 8 == 1) {
        const int32_t vx = (460 + korri::utils::randomBelow(181)) * (n.mirrored ? 1 : -1);
        const int32_t vy = -static_cast<int32_t>(drune::utils::nextNoise8()) * 128;
        // Left open where the shards' flight ends: 100, 108, 116, 124 frames by turns.
        actors::shard::createDroppedShard(c, {vx, vy}, 100 + 8 * (n.shardsDropped++ % 4));
    }
    const Vec2f pc = playerCentre();
    const int64_t dx = (pc.x - c.x) >> 8, dy = (pc.y - c.y) >> 8;
    const int64_t dist = ::Sqrt(static_cast<uint32_t>(std::min<int64_t>(dx * dx + dy * dy, UINT32_MAX)));
    // Priority 1 lies in front of 2, so the nest is drawn further forward while the player is
    // within 18 px of its centre.
    n.nestWords.attr2 = (n.nestWords.attr2 & ~prop::kPriorityMask) | prop::priorityBits(dist <= 18 ? 1 : 2);
    // A player put into the mouth (coming out of it) must have left it before
    // it takes him in again: one who came out already small is not run out
    // and would otherwise go straight back the way he came.
    if (dist > 6) n.mouthLeft = true;
    if (dist <= 6 && n.mouthLeft && !cs::scriptInProgress()) {
        if (const auto proc = prop::entityProc<systems::levels::DestinationProc>(a)) {
            bool ok = true;
            uint32_t destination = 0;
            proc(&ok, &destination);
            // A destination of 0 means that this nest leads nowhere, and the player just stands in
            // it.
            if (destination != 0) doEnterBollyNest(a, destination);
        }
    }
    swallowShots(a, n);
}

void nestUpdate(Actor* a) {
    BollyNest& n = nestOf(a);
    Worm* w = worm(n.worm);
    if (!w) return;
    if (w->mode == wmActive) updateActive(a, n, *w);
    else updateGone(a, n, *w);
}

void nestDraw(Actor* a) {
    BollyNest& n = nestOf(a);
    if (!n.held) return;
    // Newly taken tiles are filled here, at the first draw after create or resume. The lip is
    // copied along but put by headDraw.
    if (n.uploadPending) {
        prop::copyFrame(n.nestWords, kNestGraphic, 0);
        prop::copyFrame(n.lipWords, kLipGraphic, 0);
        n.uploadPending = false;
    }
    const prop::Vec2i s = prop::screenOf(a);
    if (s.x >= -32 && s.x <= 319 && s.y >= -32 && s.y <= 179) prop::putSprite(n.nestWords, s.x, s.y);
}

// dx and dy are whole pixels. The path's offsets, the lip and the parts are level positions kept
// outside the body, so they have to jump with it; a part left behind would ease across the whole
// distance.
void nestWrap(Actor* a, int64_t dx, int64_t dy) {
    BollyNest& n = nestOf(a);
    n.pathOffsetX += static_cast<int32_t>(dx);
    n.pathOffsetY += static_cast<int32_t>(dy);
    const int32_t fx = static_cast<int32_t>(dx * kPx), fy = static_cast<int32_t>(dy * kPx);
    n.lip.x += fx;
    n.lip.y += fy;
    if (Worm* w = worm(n.worm))
        for (WormPart& p : w->parts) {
            p.targetPos.x += fx;
            p.targetPos.y += fy;
            p.shownPos.x += fx;
            p.shownPos.y += fy;
        }
}

// Actor slots and a worm record are both asked for up front, since nestCreate gives up without a
// record and cuts the worm short without slots.
bool nestCanSpawn(const SpawnInfo*) { return actorsys::freeSlots() >= kSlotsNeeded && freeWorm(); }

// ---- contact with the player

void hurtPlayer(Actor* source) {
    ::player_hit({.kind = actorsys::hkHurts, .source = source, .damage = 1, .player = 0});
    // Away from the source and up, 2 px a frame each; a player exactly in line with its centre is
    // thrown straight up.
    const int32_t side = sign(playerCentre().x - centreOf(source).x);
    player::state.knockbackVel = {kKnockback * side, -kKnockback};
}

// The body's position is 24.8, the box is in whole pixels, and edges that only touch don't count.
bool overlaps(const drune::types::Body& a, const int64_t box[4]) {
    const int64_t l = a.x >> 8, t = a.y >> 8;
    return l < box[2] && l + a.w > box[0] && t < box[3] && t + a.h > box[1];
}

// ---- the head

const char* headName() { return "BollyHead"; }

void headCreate(Actor* a, uint32_t) {
    actorsys::startData<BollyHead>(a);
    a->body.w = a->body.h = 16;
    a->body.x -= 8 * kPx;
    a->body.y -= 8 * kPx;
    a->flags = kPartFlags;
}

// Head and segments hold no graphics of their own, so suspending and resuming is left to the nest.
void nothing(Actor*) {}

void advance(WormPart& p) {
    if (p.anim.anim) drune::anims::update(p.anim);
}

void headUpdate(Actor* a) {
    BollyHead& h = headOf(a);
    if (h.dead) {
        actorsys::destroyActor(a);
        return;
    }
    Worm* w = worm(h.worm);
    if (!w) return;
    // Until the first update the actor has no position from its part, so it is neither drawn nor
    // an obstacle.
    h.started = true;
    a->flags &= ~actorsys::afNotObstacle;
    WormPart& part = w->parts[h.parts[1]];
    advance(w->parts[h.parts[0]]);
    advance(part);
    if (w->mode != wmActive) {
        a->flags &= ~(actorsys::afShootable | actorsys::afDrillDamage);
        return;
    }
    // A head can't be hit again before its flinch has played out, which limits how fast hits can
    // pile up pushes.
    const bool flinching = playing(part.anim) == kFlinch && !drune::anims::ended(part.anim);
    if (flinching) a->flags &= ~(actorsys::afShootable | actorsys::afDrillDamage);
    else a->flags |= actorsys::afShootable | actorsys::afDrillDamage;
    // The 16-bit angle becomes one of 512 table steps, and 128 steps on is a quarter turn, which
    // gives the cosine. The body grows with it: a table value of 0 gives 12 + 4 = 16 px, one of
    // 4096 gives 12 + 12 = 24.
    const int32_t s = sin_lut[(h.angle >> 7) & 511], c = sin_lut[((h.angle >> 7) + 128) & 511];
    a->body.w = 12 + std::max(4, (3 * std::abs(s)) >> 10);
    a->body.h = 12 + std::max(4, (3 * std::abs(c)) >> 10);
    // The size has just changed, so the corner is worked out again from the part's shown centre.
    a->body.x = part.shownPos.x - a->body.w * (kPx / 2);
    a->body.y = part.shownPos.y - a->body.h * (kPx / 2);
    const int64_t box[4] = {a->body.x >> 8, a->body.y >> 8, (a->body.x >> 8) + a->body.w, (a->body.y >> 8) + a->body.h};
    if (player::isDamageable() && overlaps(player::state.body, box)) hurtPlayer(a);
}

void headDraw(Actor* a) {
    BollyHead& h = headOf(a);
    if (h.dead || !h.started) return;
    Worm* w = worm(h.worm);
    if (!w) return;
    const auto& cam = drune::systems::camera::cameraOffset;
    WormPart& p = w->parts[h.parts[1]];
    if (p.kind != pkNone && p.tile >= 0) {
        const gfx::GfxData& g = graphicOf(p.graphic);
        if (drune::anims::frameStarts(p.anim))
            gfx::copyObjFrame(g, drune::anims::frameNumber(drune::anims::currentEntry(p.anim)), p.tile);
        const int32_t x = (p.shownPos.x >> 8) - 16 - cam.x, y = (p.shownPos.y >> 8) - 16 - cam.y;
        if (x + 32 >= 0 && y + 32 >= 0 && x <= 319 && y <= 179 && drune::objs::objAffCount <= 57) {
            // The matrix turns screen positions back into the picture, hence the negated angle:
            // 0x4000 becomes 0xC000, table step 384.
            const int idx = ((-static_cast<int32_t>(h.angle)) & 0xFFFF) / 128;
            const int32_t sn = sin_lut[idx & 511] / 16, cn = sin_lut[(idx + 128) & 511] / 16;
            prop::SpriteWords words = prop::spriteWords(p.graphic, 2);
            prop::setTile(words, p.tile);
            prop::setBank(words, p.bank);
            // Sets the attribute bit that turns on rotation and scaling.
            words.attr0 |= 0x100;
            prop::putAffineSprite(words, x, y, {cn, -sn, sn, cn});
        }
    }
    // The lip is put even when the head is off screen or holds no tiles, since it belongs to the
    // nest and only needs the nest's graphics.
    Actor* nest = h.nest.get();
    if (!nest) return;
    const BollyNest& n = nestOf(nest);
    const int32_t lx = (n.lip.x >> 8) - cam.x, ly = (n.lip.y >> 8) - cam.y;
    if (n.held && lx >= -32 && lx <= 319 && ly >= -32 && ly <= 179) prop::putSprite(n.lipWords, lx + (n.mirrored ? 24 : 0), ly + 10);
}

uint32_t headHit(Actor* a, const actorsys::HitInfo*) {
    Worm* w = worm(headOf(a).worm);
    if (!w) return 0;
    WormPart& p = w->parts[headOf(a).parts[1]];
    if (p.kind == pkNone) return 0;
    // The hit does no counting: the head is beaten by being driven home while hold is still high,
    // so quick hits matter more than many.
    play(p.anim, kFlinch);
    w->retreatQueue += kHeadPush;
    w->hold = kHold;
    return 0;
}

// ---- the segments

const char* segmentName() { return "BollySegment"; }

void segmentCreate(Actor* a, uint32_t) {
    actorsys::startData<BollySegment>(a);
    a->body.w = a->body.h = 14;
    a->body.x -= 7 * kPx;
    a->body.y -= 7 * kPx;
    a->flags = kPartFlags;
}

void releaseRide(Actor* a) {
    // The player may still ride this segment; the reference must go before the actor does, or when
    // its box is empty.
    if (player::state.ride.get() == a) player::state.ride = {};
}

void segmentDestroy(Actor* a) { releaseRide(a); }

// The shots that meet an out part mark it hit and are absorbed.
void takeShots(Actor* a, Worm& w, const BollySegment& seg) {
    for (Actor* o = actorsys::firstActor(); o; o = actorsys::nextActor(o)) {
        if (o == a || !o->impl || !(o->flags & kProjectileMark) || !o->impl->hit) continue;
        for (int k = 0; k < 2; ++k) {
            WormPart& p = w.parts[seg.parts[k]];
            int64_t box[4];
            // Only an out part has a box, so one already marked hit can't catch another shot while
            // it waits to burst.
            getHitbox(p, box);
            if (!overlaps(o->body, box)) continue;
            p.state = psHit;
            p.burstTimer = kBurstFrames;
            play(p.anim, k == 0 ? kHit : kClosing);
            // The part's own 16x16 box is set before the shot's hit is called; the segment's body
            // may span both parts and the gap between them.
            actors::bullet::state.irregularBody = {static_cast<int32_t>(box[0] * kPx), static_cast<int32_t>(box[1] * kPx), 16, 16};
            if (o->impl == &actors::bullet::BulletImpl) actors::bullet::state.useIrregularBody = true;
            const actorsys::HitInfo info{.kind = actorsys::hkMeetsShot, .source = a, .damage = 0, .player = 0};
            o->impl->hit(o, &info);
            drune::audio::playSound(kSfxSegmentShot);
            // After its hit the shot may have no impl left, so it must not be tried on the second
            // part.
            if (!o->impl) break;  // the shot is gone
        }
    }
}

void touchPlayer(Actor* a, Worm& w, const BollySegment& seg, const int64_t box[4]) {
    // A rider counts as touching even if the boxes don't overlap. Otherwise each part is tested
    // alone, so the gap between them doesn't hurt.
    bool touching = player::state.ride.get() == a;
    for (int k = 0; k < 2 && !touching; ++k) {
        int64_t pb[4];
        getHitbox(w.parts[seg.parts[k]], pb);
        touching = overlaps(player::state.body, pb);
    }
    if (!touching) return;
    if (player::isDamageable()) {
        hurtPlayer(a);
        return;
    }
    // Out of reach of harm: pushed off sideways, 2 px at most.
    drune::types::Body& b = player::state.body;
    const int64_t l = b.x >> 8, r = l + b.w;
    // Only a player who sticks out past one side of the joint box is pushed: 5 px in gives a push
    // of 2, 1 px in gives 1.
    int32_t push = 0;
    if (l < box[0]) push = -static_cast<int32_t>(std::min<int64_t>(r - box[0], 2));
    else if (r > box[2]) push = static_cast<int32_t>(std::min<int64_t>(box[2] - l, 2));
    if (push != 0) world::moveX(b, push * kPx, world::cfSolid);
}

void segmentUpdate(Actor* a) {
    BollySegment& seg = segmentOf(a);
    if (seg.dead) {
        actorsys::destroyActor(a);
        return;
    }
    Worm* w = worm(seg.worm);
    if (!w) return;
    seg.started = true;
    if (w->mode != wmActive) {
        advance(w->parts[seg.parts[0]]);
        return;
    }
    a->flags &= ~actorsys::afNotObstacle;
    for (uint8_t i : seg.parts) {
        WormPart& p = w->parts[i];
        // A ring picks its mirroring anew as each round of its blink begins. This has to be tested
        // before advance, which moves the timer off its starting value.
        if (p.kind == pkRing && p.anim.anim && playing(p.anim) == kRingBlink && p.anim.frame == 0 &&
            p.anim.timer == drune::anims::duration(drune::anims::currentEntry(p.anim)))
            p.hflip = korri::utils::randomBelow(2) != 0;
        advance(p);
    }
    int64_t box[4];
    getTotalHitbox(a, box);
    // The body covers whichever parts are out. With neither out it can't be ridden, and a player
    // on it is let go.
    if (box[0] <= box[2]) {
        a->body = {static_cast<int32_t>(box[0] * kPx), static_cast<int32_t>(box[1] * kPx), static_cast<int32_t>(box[2] - box[0]),
                   static_cast<int32_t>(box[3] - box[1])};
        seg.rideTop = box[1];
        a->flags |= actorsys::afRideable;
    } else {
        a->flags &= ~actorsys::afRideable;
        releaseRide(a);
    }
    takeShots(a, *w, seg);
    if (box[0] <= box[2]) touchPlayer(a, *w, seg, box);
}

void segmentDraw(Actor* a) {
    BollySegment& seg = segmentOf(a);
    if (seg.dead || !seg.started) return;
    Worm* w = worm(seg.worm);
    if (!w) return;
    const auto& cam = drune::systems::camera::cameraOffset;
    for (uint8_t i : seg.parts) {
        WormPart& p = w->parts[i];
        if (p.kind == pkNone || p.tile < 0) continue;
        // Copied before the screen test, so a part that comes into view in the middle of a frame
        // already has the right picture.
        if (drune::anims::frameStarts(p.anim))
            gfx::copyObjFrame(graphicOf(p.graphic), drune::anims::frameNumber(drune::anims::currentEntry(p.anim)), p.tile);
        const int32_t x = (p.shownPos.x >> 8) - 8 - cam.x, y = (p.shownPos.y >> 8) - 8 - cam.y;
        if (prop::offScreen(x, y, 16, 16)) continue;
        prop::SpriteWords words = prop::spriteWords(p.graphic, 2, p.hflip);
        prop::setTile(words, p.tile);
        prop::setBank(words, p.bank);
        prop::putSprite(words, x, y);
    }
}

void segmentRideBox(Actor* a, int64_t box[5]) {
    int64_t b[4];
    getTotalHitbox(a, b);
    for (int i = 0; i < 4; ++i) box[i] = b[i];
    // The fifth value is the top as of the last update, while the first four are worked out afresh
    // from the parts.
    box[4] = segmentOf(a).rideTop;
}

}  // namespace

constexpr ActorImpl BollyNestImpl = {
    .getName = nestName,
    .create = nestCreate,
    .destroy = nestDestroy,
    .update = nestUpdate,
    .draw = nestDraw,
    .suspend = nestSuspend,
    .resume = nestResume,
    .wrap = nestWrap,
    .canSpawn = nestCanSpawn,
};

constexpr ActorImpl BollyHeadImpl = {
    .getName = headName,
    .create = headCreate,
    .destroy = nothing,
    .update = headUpdate,
    .draw = headDraw,
    .suspend = nothing,
    .resume = nothing,
    .hit = headHit,
};

constexpr ActorImpl BollySegmentImpl = {
    .getName = segmentName,
    .create = segmentCreate,
    .destroy = segmentDestroy,
    .update = segmentUpdate,
    .draw = segmentDraw,
    .suspend = nothing,
    .resume = nothing,
    .getRideHitbox = segmentRideBox,
};

// Overwrites the part without giving anything back, so its graphics must be released or moved on
// beforehand. Shown and target positions start equal, so it doesn't slide in. Plain parts pick one
// of six consecutive graphics, and pkNone takes none.
void init(WormPart& p, uint8_t kind, Vec2f position) {
    p = {};
    p.kind = kind;
    p.targetPos = p.shownPos = position;
    play(p.anim, kRest);
    if (kind == pkHead) p.graphic = kHeadGraphic;
    else if (kind == pkRing) p.graphic = kRingGraphic;
    else if (kind == pkPlain) p.graphic = static_cast<uint16_t>(kPlainGraphic + korri::utils::randomBelow(kPlainLooks));
    takePartGraphics(p);
}

void getHitbox(const WormPart& p, int64_t box[4]) {
    if (p.kind == pkNone || p.state != psOut) {
        box[0] = box[1] = kEmpty;
        box[2] = box[3] = -kEmpty;
        return;
    }
    const int64_t x = p.shownPos.x >> 8, y = p.shownPos.y >> 8;
    box[0] = x - 8;
    box[1] = y - 8;
    box[2] = x + 8;
    box[3] = y + 8;
}

// The smallest box round both parts; an empty one adds nothing, and the result is itself empty
// when neither is out or the record is gone.
void getTotalHitbox(Actor* segment, int64_t box[4]) {
    box[0] = box[1] = kEmpty;
    box[2] = box[3] = -kEmpty;
    Worm* w = wormOf(segment);
    if (!w) return;
    for (uint8_t i : segmentOf(segment).parts) {
        int64_t b[4];
        getHitbox(w->parts[i], b);
        box[0] = std::min(box[0], b[0]);
        box[1] = std::min(box[1], b[1]);
        box[2] = std::max(box[2], b[2]);
        box[3] = std::max(box[3], b[3]);
    }
}

Worm* wormOf(Actor* a) {
    if (a->impl == &BollyNestImpl) return worm(nestOf(a).worm);
    if (a->impl == &BollyHeadImpl) return worm(headOf(a).worm);
    if (a->impl == &BollySegmentImpl) return worm(segmentOf(a).worm);
    return nullptr;
}

void prepareBollyNestSpawn(const SpawnInfo* info) {
    // Cells are 16 px wide: a spawn at (168, 72) gives cell (10, 4). Two columns are filled in
    // rows 4 and 5, 11 and 12 as it stands, 9 and 10 when mirrored.
    const int64_t cx = (info->x - 8) >> 4, cy = (info->y - 8) >> 4;
    const int64_t first = mirroredOf(info->spawnParam) ? cx - 1 : cx + 1;
    for (int64_t x = first; x < first + 2; ++x) {
        world::cellRef(x, cy) = 98;
        world::cellRef(x, cy + 1) = 99;
    }
}

// Goes by the spawn record alone and logs a nest whose path can't be used.
bool bollyNestIsSound(const SpawnInfo* info) {
    if (pathOf(polylineOf(info->spawnParam))) return true;
    korri::logf("BollyNest at (%lld, %lld): polyline %u is not one of the level's, or has no point; not made.",
                static_cast<long long>(info->x), static_cast<long long>(info->y), polylineOf(info->spawnParam));
    return false;
}

void doEnterBollyNest(Actor* nest, uint32_t destination) {
    // The destination is stored first, because the script reaches the door code only later,
    // through goToTargetDoorDest.
    actors::door::targetDoorDest = destination;
    const int64_t cx = centreOf(nest).x >> 8;
    player::runTo(cx - 2, cx + 2);
    cs::startScript(EnterBollyNest);
}

void EnterBollyNest(drune::lib::lcoro::Coro&) {
    ++systems::playerinput::inputLock;
    cs::wait(8);
    if (player::state.hasShield && player::state.shieldRegenTimer == 0) player::breakShield(0, 120, false);
    cs::wait(2);
    drune::audio::playSound(kSfxEnter);
    drune::systems::transition::closingCircle(nullptr);
    cs::wait(60);
    player::state.spawnMini = false;
    drune::scenes::deferFn(actors::door::goToTargetDoorDest);
    // The lock is a counter, so each increment needs its decrement. It is let go before the scene
    // changes and taken again in the new one.
    --systems::playerinput::inputLock;
    // Kept in a local across the change, so the player runs on in the direction he went in.
    const bool left = player::state.hflip;
    cs::waitForSceneChange();
    ++systems::playerinput::inputLock;
    if (left) player::runLeft();
    else player::runRight();
    cs::wait(20);
    player::stopRunning();
    --systems::playerinput::inputLock;
}

void LeaveBollyNest(drune::lib::lcoro::Coro&) {
    // The direction comes from emerge, which sets hflip by the nest's mirroring before it starts
    // this script.
    ++systems::playerinput::inputLock;
    if (player::state.hflip) player::runLeft();
    else player::runRight();
    cs::wait(20);
    player::stopRunning();
    --systems::playerinput::inputLock;
}

// The whole pool starts over from the defaults in State, so a field added there needs its starting
// value there too.
void moduleInit() { state = State{}; }
WENDLE_MODULE(585, actors_bolly, moduleInit)
WENDLE_MODULE_STATE(actors_bolly, state)

}  // namespace actors::bolly
