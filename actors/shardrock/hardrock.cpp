// The hard rocks: the still one, the movers that slide one at a time and
// snap to the grid, and the boss arena's rock that shoves the chaser back.
#include <algorithm>

#include "actors/heavyblock.h"
#include "actors/prop.h"
#include "actors/shardrock/shardrock.h"
#include "actors/shardrock/shardrock_internal.h"
#include "actors/tentacore_chaser/chaser.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "systems/hitinfo.h"
#include "systems/lunarmine.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace actors::shardrock {

namespace {

namespace world = systems::world;
namespace cam = drune::systems::camera;
namespace mp = systems::multiplayer;
namespace af = systems::actors;
using namespace detail;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;
using systems::levels::SpawnInfo;

constexpr uint32_t kHardFlags = af::afRideable | af::afDrillDamage;  // the drill bounces off
// Speed grows by the same amount each frame, so after n frames it is 25n: 250 after ten, 275 after
// eleven. A falling rock therefore first reaches kCrushingFall on its eleventh frame.
constexpr int32_t kAccel = 25;            // 24.8 a frame, each frame; no top speed
constexpr int32_t kCrushingFall = 257;    // falling faster than 1 px a frame
// 256 is full size, so a rock that grows in from 0 takes 16 updates to get there.
constexpr int32_t kFullScale = 256, kScaleStep = 16;
constexpr int kSettleSteps = 50;
constexpr int kRestSlotUnset = -1;
constexpr uint16_t kSfxStop = 82, kSfxDrillBounces = 40, kSfxStrike = 127;
constexpr uint8_t kDeathThrown = 0, kDeathCrushed = 2;
constexpr world::CellFlags kSolidMask = world::cfSolid, kFloorMask = world::cfSolid | world::cfOneWay;

// What the hard rock and the boss's rock both keep.
struct Motion {
    uint32_t attr0 = 0;
    uint32_t attr1 = 0;
    uint32_t tileWord = 0;
    // Any other value (the parameter has room for 0 to 31) acts like 0: the rock never slides.
    uint8_t variant = 0;  // 0 still, 1 up or down, 2 sideways
    bool moving = false;  // out of the cells
    // The way as a unit step, fixed by setUp. A mover has one of the two at 1 or -1 and the other
    // at 0; a still rock has both at 0.
    int32_t dx = 0, dy = 0;
    int32_t vx = 0, vy = 0;  // 24.8 a frame
    int32_t scale = kFullScale;  // below 256 drawn smaller (growing in)
};

struct Hardrock {
    static constexpr const ActorImpl* kind = &HardrockImpl;

    Motion m;
    int64_t rideTop = 0;  // pixels, at the start of the last update
    // Index into state.restSlots. It stays unset for still rocks and for numbers past the table,
    // and hardDestroy then stores nothing.
    int64_t restSlot = kRestSlotUnset;
    bool queued = false;  // waiting behind another rock
};

struct BossHardrock {
    static constexpr const ActorImpl* kind = &BossHardrockImpl;

    Motion m;
    // Set by the first shove and not cleared again during the rock's life, so the flash and the
    // stop play once.
    bool hitChaser = false;
};

// Anything that is not a Hardrock is read as a BossHardrock, so callers must pass one of these two
// kinds.
Motion& motionOf(Actor* a) {
    return a->impl == &HardrockImpl ? systems::actors::dataOf<Hardrock>(a).m : systems::actors::dataOf<BossHardrock>(a).m;
}

int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
using heavyblock::bottomOf;
using heavyblock::leftOf;
using heavyblock::pushAside;
using heavyblock::pushDown;
using heavyblock::rightOf;
using heavyblock::topOf;

// ---------------------------------------------------------------- looks

int16_t lookOf(const Motion& m) {
    const ShardrockSys* s = state.shardrockSys;
    if (!s) return -1;
    if (m.variant == 1) return m.dy < 0 ? s->hardTilesUp : s->hardTilesDown;
    if (m.variant == 2) return s->hardTilesSide;
    return s->hardTilesStill;
}

// Needs the variant and dy already set, since lookOf chooses the tiles by them. Only the tile and
// bank parts are replaced, so the priority setUp put in the word remains.
void composeWord(Motion& m) {
    setTile(m.tileWord, lookOf(m));
    setBank(m.tileWord, state.shardrockSys ? state.shardrockSys->hardBank : 0);
}

// The parts both kinds make alike: body about the entity point, variant and
// way, sprite words.
void setUp(Actor* a, Motion& m, uint32_t param) {
    // Starting at 0 hides the rock until the first scaleStep. Its body and cells have full size
    // from the start.
    m.scale = (param & kGrowsIn) ? 0 : kFullScale;
    // The entity point is the centre of the 32 px rock, while the body is kept by its top left
    // corner.
    a->body.x -= 16 * 256;
    a->body.y -= 16 * 256;
    a->body.w = a->body.h = 32;
    m.variant = static_cast<uint8_t>(param >> 2 & 31);
    if (m.variant == 1) m.dy = (param & kMovesUp) ? -1 : 1;
    if (m.variant == 2) m.dx = (param & kMovesBack) ? -1 : 1;
    m.attr1 = kSize32 | ((param & 1) ? prop::kHFlip : 0);
    m.tileWord = kPriority2;
    composeWord(m);
}

void scaleStep(Motion& m) { m.scale = std::min(m.scale + kScaleStep, kFullScale); }

// ---------------------------------------------------------------- cells

// The 2 x 2 block `steps` cells ahead of the rock's block holds a cell the
// way's mask stops (solid; also one-way going down).
bool blockedAhead(const Actor* a, const Motion& m, int steps) {
    const world::CellFlags mask = m.dy >= 1 ? kFloorMask : kSolidMask;
    const int64_t cx = (a->body.x >> 12) + m.dx * steps, cy = (a->body.y >> 12) + m.dy * steps;
    for (int64_t y = cy; y < cy + 2; ++y)
        for (int64_t x = cx; x < cx + 2; ++x)
            if (world::cellFlags[world::cellAt(x, y)] & mask) return true;
    return false;
}

// One key for the place: y in the high half, x in the low. The cast to uint32_t keeps a negative x
// from spreading its sign bits over y.
int64_t packed(const Actor* a) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(a->body.y)) << 32 |
                                static_cast<uint32_t>(a->body.x));
}

void startMoving(Actor* a, Motion& m) {
    m.moving = true;
    // The key is made from the body, so this has to run while the rock still stands where its
    // cells were put, before the first slide moves it.
    restoreHardrockCells(packed(a));
}

// At rest on the 16-px grid, standing in the map again.
void gotoIdle(Actor* a, Motion& m) {
    m.moving = false;
    // Rounds to the nearest multiple of 16 px and drops the fraction: 327 becomes 320, 328 becomes
    // 336. The cells are set after both axes are snapped, so that the solid block matches the
    // body.
    a->body.x = static_cast<int32_t>((((a->body.x >> 8) + 8) >> 4 << 4) * 256);
    a->body.y = static_cast<int32_t>((((a->body.y >> 8) + 8) >> 4 << 4) * 256);
    world::applyCells(blockOf(a), kSolid);
}

// ---------------------------------------------------------------- the queue

int queueIndex(const Actor* a) {
    for (int64_t i = 0; i < state.moveQueueCount; ++i)
        if (state.moveQueue[i].get() == a) return static_cast<int>(i);
    return -1;
}

// Later rocks move up one place and keep their order, and the freed last entry is cleared. A rock
// that is not queued is left alone, so this may be called at any time.
void leaveQueue(const Actor* a) {
    const int i = queueIndex(a);
    if (i < 0) return;
    std::copy(state.moveQueue + i + 1, state.moveQueue + state.moveQueueCount, state.moveQueue + i);
    state.moveQueue[--state.moveQueueCount] = {};
}

// ---------------------------------------------------------------- moving

struct Step {
    bool stoppedX = false, stoppedY = false;
    // Kept apart from Motion because slide zeroes the speed there on a stop, while the riders
    // still have to be thrown with it.
    int32_t vx = 0, vy = 0;  // the speed the rock moved with this frame
    int64_t movedX = 0, movedY = 0;  // whole pixels
};

void stopEffects(drune::types::Vec2i bounce) {
    cam::bounceAmount = bounce;
    cam::bounceFrame = 0;
    cam::shakeRepeats = 0;
    cam::shakeTimer = 0;
    if (state.shardrockSys) drune::systems::rumbler::setRumble(state.shardrockSys->rumble, 153, 25, 5, 0);
    drune::audio::playSound(kSfxStop);
}

// One frame of the slide: speed up, move the leading half through the map,
// stop (snapped, in the cells) at what it meets.
Step slide(Actor* a, Motion& m) {
    m.vx += m.dx * kAccel;
    m.vy += m.dy * kAccel;
    Step st{.vx = m.vx, .vy = m.vy};
    const int64_t beforeX = a->body.x >> 8, beforeY = a->body.y >> 8;
    // Only the leading 16 px are tested, so cells beside the trailing half can't stop the rock.
    // Going right, the probe is the right half; going left, the left half. The body then takes
    // over the distance the probe really moved.
    Body probe = a->body;
    if (m.dx) probe.w = 16;
    if (m.dy) probe.h = 16;
    if (m.dx > 0) probe.x += 16 * 256;
    if (m.dy > 0) probe.y += 16 * 256;
    const int32_t px0 = probe.x, py0 = probe.y;
    st.stoppedX = world::moveX(probe, m.vx, kSolidMask) & kSolidMask;
    st.stoppedY = world::moveY(probe, m.vy, kFloorMask) & kFloorMask;
    a->body.x += probe.x - px0;
    a->body.y += probe.y - py0;
    if (st.stoppedX || st.stoppedY) {
        // The camera bounces one unit along the way of travel. The signs are read before the speed
        // is zeroed below.
        stopEffects({st.stoppedX ? sign(m.vx) : 0, st.stoppedX ? 0 : sign(m.vy)});
        if (st.stoppedX) m.vx = 0;
        if (st.stoppedY) m.vy = 0;
        gotoIdle(a, m);
    }
    // Measured after the snap, so riders follow that too. Taking the difference of whole positions
    // loses no fractions: from a whole pixel going right, the offsets run 25, 75, 150, 250, 375,
    // so the first pixel is reported on the fifth frame.
    st.movedX = (a->body.x >> 8) - beforeX;
    st.movedY = (a->body.y >> 8) - beforeY;
    return st;
}

// ---------------------------------------------------------------- pushing

void carryRider(int i, const Step& st, Actor* a) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    world::moveX(p.body, static_cast<int32_t>(st.movedX * 256), kSolidMask);
    const bool met = world::moveY(p.body, static_cast<int32_t>(st.movedY * 256), kFloorMask) & kFloorMask;
    // Only a rising rock crushes its rider, when something overhead stops the rider's own move.
    // The test uses the speed from before any stop, so it also works on the frame the rock halts.
    if (st.vy < 0 && met) mp::mplayerDie(i, kDeathCrushed, a);
}

// A player the rock meets is shoved aside; a horizontal rock pinning it to a
// wall kills it (unless the drill holds it there); a vertical one pushes it
// down from under it and flattens it on the floor when falling fast.
void pushPlayer(int i, const Motion& m, const Step& st, Actor* a) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    if (!mp::mplayerIsAffectable(i) || !prop::overlaps(p.body, a->body)) return;
    // A true result means the player could not get out of the way. A vertical rock does no harm
    // here, but the push down and the flattening below are skipped for this frame.
    if (pushAside(p.body, p.vel.x, a->body)) {
        if (m.variant == 2 && p.mode != systems::player::pmDrilling) mp::mplayerDie(i, kDeathThrown, a);
        return;
    }
    if (m.variant != 1) return;
    if (bottomOf(p.body) > bottomOf(a->body)) {
        p.vel.y = std::max(p.vel.y, 0);
        pushDown(p.body, a->body);
    }
    // The flattening needs the rock's lower edge to be within the player's height and more than
    // one pixel of overlap in width, so a player who is merely grazed at the side lives. The edges
    // are read again because pushDown may have moved the player.
    const bool within = bottomOf(a->body) >= topOf(p.body) && bottomOf(a->body) <= bottomOf(p.body);
    const bool reaches = leftOf(a->body) + 256 < rightOf(p.body) && rightOf(a->body) - 256 > leftOf(p.body);
    if (p.onFloor && st.vy >= kCrushingFall && p.mode != systems::player::pmDrilling && within && reaches)
        mp::mplayerDie(i, kDeathCrushed, a);
}

// Actors that heavy blocks push: aside from a horizontal rock; onto a
// vertical one's top, or down from under it. One pinned is crushed.
void pushActors(Actor* a, const Motion& m) {
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o == a || !o->impl || !(o->flags & af::afPushedByBlocks) || !prop::overlaps(o->body, a->body)) continue;
        // Velocity and position are read before the push: the velocity is adjusted and written
        // back below, and the old position gives the distance to pass on to a rider.
        prop::Vec2i v = prop::ownVelocity(o);
        const int32_t beforeX = o->body.x, beforeY = o->body.y;
        bool blocked = false;
        if (m.variant == 2) {
            blocked = pushAside(o->body, v.x, a->body);
        } else if (bottomOf(o->body) <= bottomOf(a->body)) {
            // An actor whose top is not above the rock's top can't be standing on it, so it is
            // left where it is.
            if (topOf(o->body) >= topOf(a->body)) continue;
            v.y = std::min(v.y, 0);
            // The distance is negative, as the two overlap: the actor is raised until its feet are
            // level with the rock's top. Meeting something solid on the way counts as pinned.
            blocked = world::moveY(o->body, static_cast<int32_t>(topOf(a->body) - bottomOf(o->body)), kSolidMask) &
                      kSolidMask;
        } else {
            // An overlap of one pixel or less from below is ignored.
            if (bottomOf(a->body) - topOf(o->body) <= 256) continue;
            v.y = std::max(v.y, 0);
            blocked = pushDown(o->body, a->body);
        }
        heavyblock::setOwnVelocity(o, v.x, v.y);
        const int rider = mp::mplayerRiding(o);
        // A player riding the pushed actor is moved by the same distance, and before a possible
        // crush, while the ride still holds.
        if (rider >= 0) mp::mplayerMoveBy(rider, {o->body.x - beforeX, o->body.y - beforeY});
        if (blocked) heavyblock::crush(o, a);
    }
}

// ---------------------------------------------------------------- drawing

void drawRock(Actor* a, const Motion& m) {
    const prop::Vec2i s = prop::screenOf(a);
    // Skips a rock wholly off the screen, and one of scale 0, which would divide by zero below.
    if (s.x < -32 || s.x > 319 || s.y < -32 || s.y > 179 || m.scale <= 0) return;
    if (m.scale >= kFullScale) {
        prop::putSprite({m.attr0, m.attr1, m.tileWord}, s.x, s.y);
        return;
    }
    // Scaled about its centre: the matrix maps the screen back into the picture.
    const int32_t inverse = 65536 / m.scale;
    prop::putAffineSprite({m.attr0 | 0x100, m.attr1 & 0xC000, m.tileWord}, s.x, s.y, {inverse, 0, 0, inverse});
}

// ---------------------------------------------------------------- the hard rock

Hardrock& hard(Actor* a) { return systems::actors::dataOf<Hardrock>(a); }

const char* hardName() { return "Hardrock"; }

// A mover with no memory yet finds where its way first meets something.
void settle(Actor* a, const Motion& m) {
    int steps = 0;
    while (steps < kSettleSteps && !blockedAhead(a, m, steps + 1)) ++steps;
    if (steps == kSettleSteps) return;
    a->body.x += m.dx * steps * 16 * 256;
    a->body.y += m.dy * steps * 16 * 256;
}

void hardCreate(Actor* a, uint32_t param) {
    Hardrock& r = systems::actors::startData<Hardrock>(a);
    a->flags = kHardFlags;
    setUp(a, r.m, param);
    if (r.m.variant != 0) {
        r.restSlot = param >> 8 & 127;
        if (r.restSlot >= kRestSlots) {
            korri::logf("Hard rock at (%d, %d): rest slot %lld is past the %d kept; it keeps no memory.",
                        a->body.x >> 8, a->body.y >> 8, static_cast<long long>(r.restSlot), kRestSlots);
            r.restSlot = kRestSlotUnset;
        } else if (state.restSlots[r.restSlot][0] != 0 || state.restSlots[r.restSlot][1] != 0) {
            a->body.x = state.restSlots[r.restSlot][0] * 16 * 256;
            a->body.y = state.restSlots[r.restSlot][1] * 16 * 256;
        } else {
            settle(a, r.m);
            state.restSlots[r.restSlot][0] = static_cast<int16_t>(a->body.x >> 12);
            state.restSlots[r.restSlot][1] = static_cast<int16_t>(a->body.y >> 12);
        }
    }
    // Comes after the place is final, since the block is taken from the body.
    world::applyCells(blockOf(a), kSolid);
    composeWord(r.m);
}

// In the lunar mine a rock well outside the spawner's reach goes at once.
bool eagerDespawn(Actor* a) {
    if (!systems::lunarmine::lunarMineSystemActive()) return false;
    const drune::types::Vec2i centre = {(a->body.x >> 8) + 16, (a->body.y >> 8) + 16};
    if (!::canDespawn(centre, -48)) return false;
    systems::actors::destroyActor(a);
    return true;
}

// Resting: when its way opens it asks to move and moves once it is first.
void rest(Actor* a, Hardrock& r) {
    // Two steps is the whole 2 x 2 block past the leading edge, so the rock wants 32 px of open
    // way before it asks to move.
    if (blockedAhead(a, r.m, 2)) {
        a->flags &= ~af::afNeverDespawn;
        if (eagerDespawn(a)) return;
        if (r.queued) {
            // The way closed again while it waited. It gives up its place so that it doesn't hold
            // up the rocks behind it.
            r.queued = false;
            leaveQueue(a);
        }
        return;
    }
    a->flags |= af::afNeverDespawn;
    const int at = queueIndex(a);
    // It may go at once if it heads the queue or the queue is empty. It keeps the head entry for
    // the whole slide, which is what makes the others wait, and hardUpdate gives it up on the
    // stop.
    const bool first = at == 0 || (at < 0 && state.moveQueueCount == 0);
    if (at < 0) {
        if (state.moveQueueCount >= kQueueSize) return;  // full: it asks again next frame
        state.moveQueue[state.moveQueueCount++] = ActorRef(a);
    }
    if (first) {
        startMoving(a, r.m);
        a->flags |= af::afRideable;
        r.queued = false;
    } else {
        r.queued = true;
    }
}

void hardUpdate(Actor* a) {
    Hardrock& r = hard(a);
    prop::intoPlayersUniverse(a);
    // Taken before the slide, so hardRideHitbox can report the top from before this frame's
    // movement beside the present one.
    r.rideTop = a->body.y >> 8;
    if (r.m.variant == 0 && eagerDespawn(a)) return;
    if (r.m.variant != 1 && r.m.variant != 2) return scaleStep(r.m);
    if (!r.m.moving) {
        rest(a, r);
        // rest can end in eagerDespawn, so the rock is touched again only if it still has an impl.
        if (a->impl) scaleStep(r.m);
        return;
    }
    const Step st = slide(a, r.m);
    // On a stop the riders are thrown on with the speed the rock had. After 16 frames upward that
    // is -400: the knockback gets -400 and the velocity -600. Sideways, the velocity gets all of
    // it and the knockback a quarter. This runs before the rideable flag is cleared.
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() != a) continue;
        if (st.stoppedX) {
            p.vel.x += st.vx;
            p.knockbackVel.x += st.vx / 4;
        } else if (st.stoppedY) {
            p.knockbackVel.y += st.vy;
            p.vel.y += st.vy * 3 / 2;
            if (st.vy < 0 && mp::mplayerCount() == 1) systems::player::state.maxHeightJumpForced = true;
        }
    }
    if (!r.m.moving) {
        // The rock stands in the map as solid cells again. Leaving the queue lets the next rock
        // start on its own update.
        a->flags &= ~af::afRideable;
        leaveQueue(a);
    }
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        if (mp::mplayerFields(i).ride.get() == a)
            carryRider(i, st, a);
        else
            pushPlayer(i, r.m, st, a);
    }
    pushActors(a, r.m);
    scaleStep(r.m);
}

void hardDraw(Actor* a) { drawRock(a, hard(a).m); }

// The tile and bank numbers belong to shardrockSys, so the word is built from them again.
void hardResume(Actor* a) { composeWord(hard(a).m); }

void clearRides(const Actor* a) {
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        // The fields refer to the player's own, so clearing the ride here takes effect although p
        // is const.
        if (p.ride.get() == a) p.ride = {};
    }
}

void hardDestroy(Actor* a) {
    const Hardrock& r = hard(a);
    // Stores the last cell, rounded down, so that the next hardCreate with this slot starts from
    // there instead of settling.
    if (r.restSlot != kRestSlotUnset) {
        state.restSlots[r.restSlot][0] = static_cast<int16_t>(a->body.x >> 12);
        state.restSlots[r.restSlot][1] = static_cast<int16_t>(a->body.y >> 12);
    }
    clearRides(a);
    leaveQueue(a);
}

// Only the drill gets 0, with the bounce sound. Other hits return 1 and change nothing here.
uint32_t hardHit(Actor*, const HitInfo* info) {
    if (info->kind != af::hkDrill) return 1;
    drune::audio::playSound(kSfxDrillBounces);
    return 0;
}

void hardRideHitbox(Actor* a, int64_t box[5]) {
    // Left, top, right and bottom in whole pixels, then the earlier top. The position is 24.8 but
    // the size is already in pixels, so only the position is shifted.
    box[0] = a->body.x >> 8;
    box[1] = a->body.y >> 8;
    box[2] = box[0] + a->body.w;
    box[3] = box[1] + a->body.h;
    box[4] = hard(a).rideTop;
}

// rideTop is a copy outside the body, so it has to be shifted separately or it would no longer
// match the body after a wrap.
void hardWrap(Actor* a, int64_t, int64_t dy) { hard(a).rideTop += dy; }

bool canSpawn(const SpawnInfo* info) { return prop::canSpawnByGuard(info); }

// ---------------------------------------------------------------- the boss's rock

BossHardrock& bossRock(Actor* a) { return systems::actors::dataOf<BossHardrock>(a); }

const char* bossName() { return "BossHardrock"; }

void bossCreate(Actor* a, uint32_t param) {
    BossHardrock& r = systems::actors::startData<BossHardrock>(a);
    // It can't be ridden, and it uses neither a rest slot nor the queue. It takes its cells at the
    // place it was spawned.
    a->flags = 0;
    setUp(a, r.m, param);
    world::applyCells(blockOf(a), kSolid);
}

// Catching up with the chaser it shoves it back; the first time with a
// flash, a shake and a moment's stop.
void shoveChaser(Actor* a, BossHardrock& r) {
    Actor* chaser = tentacore_chaser::state.curTentacoreChaser;
    if (!chaser) return;
    // The chaser may reach 10 px into the rock from the left. With the rock at 200 the limit is
    // 210, so a chaser 64 px wide whose right edge is at 215 is put back to 146. This is repeated
    // on each moving frame; only the effects below are held to once.
    const int32_t edge = a->body.x + 10 * 256;
    if (edge >= static_cast<int32_t>(rightOf(chaser->body))) return;
    chaser->body.x = edge - chaser->body.w * 256;
    if (r.hitChaser) return;
    r.hitChaser = true;
    drune::audio::playSound(kSfxStrike);
    tentacore_chaser::strike(chaser);
    cam::bgFlash(kFlashColour, 1, 6, 8);
    cam::bounceAmount = {-1, 0};
    cam::bounceFrame = 0;
    cam::shakeAmount = 1280;
    cam::shakeDecay = 128;
    cam::shakeTarget = 0;
    cam::hitStop(10);
}

void bossUpdate(Actor* a) {
    BossHardrock& r = bossRock(a);
    prop::intoPlayersUniverse(a);
    if (r.m.variant == 1 || r.m.variant == 2) {
        if (!r.m.moving) {
            // Starts as soon as two steps are open, without waiting for other rocks. The slide
            // itself begins on the next update.
            if (blockedAhead(a, r.m, 2)) {
                a->flags &= ~af::afNeverDespawn;
            } else {
                a->flags |= af::afNeverDespawn;
                startMoving(a, r.m);
            }
        } else {
            slide(a, r.m);
            // Not on the frame it stops, when slide has already snapped it to the grid.
            if (r.m.moving) shoveChaser(a, r);
        }
    }
    scaleStep(r.m);
}

void bossDraw(Actor* a) { drawRock(a, bossRock(a).m); }
void bossResume(Actor* a) { composeWord(bossRock(a).m); }
// The boss's rock has no rest slot, queue place or riders to give up.
void nothing(Actor*) {}

}  // namespace

constexpr ActorImpl HardrockImpl = {
    .getName = hardName,
    .create = hardCreate,
    .destroy = hardDestroy,
    .update = hardUpdate,
    .draw = hardDraw,
    .resume = hardResume,
    .hit = hardHit,
    .getRideHitbox = hardRideHitbox,
    .wrap = hardWrap,
    .canSpawn = canSpawn,
};

// No hit, ride or wrap handlers: those members keep their default values.
constexpr ActorImpl BossHardrockImpl = {
    .getName = bossName,
    .create = bossCreate,
    .destroy = nothing,
    .update = bossUpdate,
    .draw = bossDraw,
    .resume = bossResume,
    .canSpawn = canSpawn,
};

// Makes the rock's block solid from the spawn record alone, with no actor needed, under the same
// guard as the spawn itself.
void prepareHardrockSpawn(const SpawnInfo* info) {
    if (canSpawn(info)) world::applyCells(blockAt(info->x - 8, info->y - 8), kSolid);
}
void prepareBossHardrockSpawn(const SpawnInfo* info) { prepareHardrockSpawn(info); }

// The present top, unlike the last entry of hardRideHitbox, which is the one from before the
// slide.
int64_t getRideTop(Actor* rock) { return rock->body.y >> 8; }

// Stays true after the first shove. The actor must be a boss's rock, as its data is read without a
// check.
bool bossRockStruck(Actor* a) { return systems::actors::dataOf<BossHardrock>(a).hitChaser; }

HardView hardViewOf(Actor* a) {
    const Motion& m = motionOf(a);
    const bool isHard = a->impl == &HardrockImpl;
    // The kind is tested first so that a boss's rock is never read as a Hardrock. It reports an
    // unset slot and not queued.
    return {m.variant, m.moving, m.dx, m.dy, m.vx, m.vy, m.scale, isHard ? hard(a).restSlot : kRestSlotUnset,
            isHard && hard(a).queued, m.tileWord};
}


}  // namespace actors::shardrock
