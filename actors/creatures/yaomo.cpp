/*
 * Runs a large creature that walks about, can carry players, and charges whoever it sees. Its
 * usual round is idle and walk, then alert, charge, a crash into something solid, a stun, and idle
 * again with a turn pending. update samples the riders, lets the state step choose speed and
 * animation, adds gravity and moves, and then deals with liquid and player contact; once in
 * liquid, sinking replaces all of that. Hits feed in from outside by setting anger and a pending
 * turn, which later steps act on. A Variant holds what differs between kinds, and the actor's impl
 * pointer selects it.
 */
#include "actors/creatures/yaomo.h"

#include "actors/chargeshot.h"
#include "actors/creatures/miniyaomo.h"
#include "actors/creatures/ram.h"
#include "actors/cutline.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::yaomo {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
using creature::approach;
using creature::centreX;
using creature::px;
using creature::riddenBy;
using creature::sign;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;

constexpr uint16_t kSfxMount = 133;
constexpr uint16_t kSfxAlert = 11;
constexpr uint16_t kSfxCharge = 14;
constexpr uint16_t kSfxCrash = 12;
constexpr uint16_t kSfxSplash = 8;
constexpr drune::audio::Music kSinkJingle = drune::audio::bgmDrowningEnsis;
constexpr int64_t kHurtTime = 20;
constexpr int64_t kStunTime = 180;
constexpr int64_t kSinkTime = 300;
constexpr int64_t kGrace = 20;
constexpr uint16_t kQuickRespawnDelay = 60;
constexpr uint16_t kRespawnDelay = 600;
// About 0.7 px a frame. A charge from standstill adds 32 a frame and passes it on the 6th frame,
// at 192.
constexpr int32_t kShotProofSpeed = 179;

// The impl pointer alone tells the two kinds apart; the variant, the graphics kind and the type of
// the stored data all follow from this test.
bool isAlpha(const Actor* a) { return a->impl == &YaomoAlphaImpl; }
const Variant& waysOf(const Actor* a) { return isAlpha(a) ? kAlphaWays : kYaomoWays; }
const creature::Kind& kindOf(const Actor* a) { return isAlpha(a) ? kYaomoAlpha : kYaomo; }

bool facingLeft(const YaomoData& y) { return !creature::flipped(y); }
void play(YaomoData& y, uint16_t anim) { prop::startAnim(y.anim, anim); }
bool playing(const YaomoData& y, uint16_t anim) { return prop::animId(y.anim) == anim; }
bool finished(const YaomoData& y) { return prop::animFinished(y.anim); }
int rnd(int32_t n) { return korri::utils::randomBelow(n); }

void releaseStars(YaomoData& y) { systems::dazefx::destroy(&y.dazeStars); }


// ---- the steps into a state

void settle(YaomoData& y, int64_t timer, bool ridden) {
    // A ridden one that was not yet in a ridden animation plays the mount first, and idleStep
    // moves on to the ridden idle when that ends. One already in a ridden or mount animation goes
    // straight to the ridden idle.
    y.state = ysIdle;
    y.timer = timer;
    const uint16_t now = prop::animId(y.anim);
    const bool mounted = now == gfx::animYaomoRiddenWalk || now == gfx::animYaomoMount || now == gfx::animYaomoRiddenIdle;
    play(y, !ridden ? gfx::animYaomoIdle : mounted ? gfx::animYaomoRiddenIdle : gfx::animYaomoMount);
}

void enterAlert(YaomoData& y) {
    y.state = ysAlert;
    y.timer = 18;
    play(y, gfx::animYaomoAlert);
    drune::audio::playSound(kSfxAlert);
}

void startCharge(YaomoData& y) {
    y.state = ysCharge;
    // The anger outlasts the charge state: if a turn interrupts, it is the quick one and leads
    // back to the alert. A crash clears it.
    y.angry = true;
    play(y, gfx::animYaomoCharge);
    drune::audio::playSound(kSfxCharge);
}

void enterCharge(Actor* a, YaomoData& y, const Variant& v) {
    startCharge(y);
    // Starting a charge while already pressed against an obstructive actor must not count as a
    // crash. chargeClear stays false until chargeStep finds the way free once. Small ones skip
    // this and can crash from the first frame.
    y.chargeClear = v.small || !aiutils::collidingWithObstructiveActor(a);
}

void enterTurn(YaomoData& y) {
    y.state = ysTurn;
    y.turnPending = false;
    // The facing flips as the turn animation starts, not when it ends, so sight and wall tests
    // look the new way at once.
    y.words.attr1 ^= prop::kHFlip;
    play(y, y.angry ? gfx::animYaomoQuickTurn : gfx::animYaomoTurn);
}

// ---- the states

void idleStep(Actor* a, YaomoData& y, const Riders& r) {
    y.vel.x = 0;
    if (playing(y, gfx::animYaomoMount) && finished(y)) {
        play(y, gfx::animYaomoRiddenIdle);
        return;
    }
    // Someone has just got on, since the plain idle is still playing. A bucking one goes to the
    // alert and then charges; any other plays the mount animation and waits 10 frames.
    if (r.ridden && playing(y, gfx::animYaomoIdle)) {
        if (y.bucks)
            enterAlert(y);
        else
            settle(y, 10, true);
        return;
    }
    if (checkSeenPlayer(a, facingLeft(y))) {
        enterAlert(y);
        return;
    }
    if (--y.timer >= 1) return;
    // A pending turn is carried out before the next walk, so a stunned or wandering yaomo sets off
    // the other way.
    if (y.turnPending) {
        enterTurn(y);
        return;
    }
    y.state = ysWalk;
    y.timer = 90 + rnd(151);
    play(y, r.ridden ? gfx::animYaomoRiddenWalk : gfx::animYaomoWalk);
}

void walkStep(Actor* a, YaomoData& y, const Variant& v, const Riders& r) {
    // The push depends on the animation frame, which ties the speed to the steps of the gait.
    // Friction follows the clamp, so a top speed of 204 leaves 187 for the move.
    const int64_t s = frameWalkSpeeds[y.anim.frame & 15] * 6;
    y.vel.x = static_cast<int32_t>(facingLeft(y) ? std::max<int64_t>(y.vel.x - s, -v.walkSpeed)
                                                 : std::min<int64_t>(y.vel.x + s, v.walkSpeed));
    y.vel.x = approach(y.vel.x, 0, v.walkFriction);
    if (!r.ridden && playing(y, gfx::animYaomoRiddenWalk)) {
        anims::change(y.anim, zudoAnimData[gfx::animYaomoWalk]);
    } else if (r.ridden && !playing(y, gfx::animYaomoRiddenWalk)) {
        // Mounted: it stops here, and the rest of its walk still runs.
        if (y.bucks)
            enterAlert(y);
        else
            settle(y, 10, true);
    }
    // Sight is tested before walls and the walk timer, so it also overrides a stop made just
    // above. The timer counts down only in frames where neither of the first two applies.
    if (checkSeenPlayer(a, facingLeft(y))) {
        enterAlert(y);
    } else if (wallAhead(a->body, facingLeft(y))) {
        enterTurn(y);
    } else if (--y.timer < 1 && (y.anim.frame == 2 || y.anim.frame == 10)) {
        // Two random bits must both be 0, a chance of 1 in 4, and never while anyone is on its
        // back.
        if (!y.turnPending && !r.occupied) y.turnPending = (korri::utils::prngStep() & 0x6000) == 0;
        settle(y, 30 + rnd(61), r.ridden);
    }
}

void chargeStep(Actor* a, YaomoData& y, const Variant& v) {
    // Gains 32 a frame, so 640 (2.5 px a frame) takes 20 frames from a standstill.
    y.vel.x = facingLeft(y) ? std::max(y.vel.x - 32, -v.chargeSpeed) : std::min(y.vel.x + 32, v.chargeSpeed);
    const bool wall = chargeHitsWall(a->body, facingLeft(y));
    // A small one that meets a wall runs into nothing else.
    const bool blocked = !(wall && v.small) &&
                         ram::into(a, {.kind = sa::hkHurts, .source = a, .damage = v.chargeDamage, .player = 0});
    // Once a frame passes without running into anything, the next actor it meets counts as a
    // crash. A wall crashes it in either case.
    if (!blocked) y.chargeClear = true;
    if (wall || (y.chargeClear && blocked)) {
        crash(a, y);
        return;
    }
    // Armour comes with speed and stays until the crash takes it off; hit reads the flag.
    if (!v.small && (y.vel.x > kShotProofSpeed || y.vel.x < -kShotProofSpeed)) a->flags |= sa::afArmoured;
}

void stunnedStep(Actor* a, YaomoData& y, const Variant& v, bool ridden) {
    y.vel.x = approach(y.vel.x, 0, 38);
    if (playing(y, gfx::animYaomoCrash)) {
        // Testing for one value of the frame's timer makes each effect happen once: a hop of 1.25
        // px a frame, then a recoil away from the side it faces, then the stars for the large
        // kinds.
        if (y.anim.timer == 1) {
            if (y.anim.frame == 1) y.vel.y = -320;
            if (y.anim.frame == 2) y.vel.x = facingLeft(y) ? 486 : -486;
            if (y.anim.frame == 3 && !v.small) y.dazeStars = systems::dazefx::create();
        }
        if (finished(y)) play(y, gfx::animYaomoDazed);
    } else if (playing(y, gfx::animYaomoDazed)) {
        // The stun time runs only during the dazed animation, so the crash before it and the
        // recovery after it come on top of the 180 frames.
        if (--y.timer <= 0) {
            play(y, gfx::animYaomoRecover);
            releaseStars(y);
        }
    } else if (playing(y, gfx::animYaomoRecover) && finished(y)) {
        // It comes out of the stun with a turn pending, so after 10 idle frames it turns away from
        // what it hit.
        y.turnPending = true;
        y.state = ysIdle;
        y.timer = 10;
        play(y, ridden ? gfx::animYaomoMount : gfx::animYaomoIdle);
    }
    if (!y.dazeStars) return;
    // The stars blink below 80 frames left and are taken away at 21, ahead of the recovery, as a
    // warning that it is about to move.
    if (y.timer <= 21) {
        releaseStars(y);
        return;
    }
    if (y.timer < 80) y.dazeStars->state = systems::dazefx::dsBlinking;
    y.dazeStars->x = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body))) + (facingLeft(y) ? -5 : 5));
    y.dazeStars->y = static_cast<int32_t>(px(a->body.y) - 8);
}

void hurtStep(Actor* a, YaomoData& y, const Variant& v, bool ridden) {
    y.vel.x = approach(y.vel.x, 0, 25);
    if (--y.timer > 0) return;
    // The turn comes first, so one struck from behind faces its attacker before charging: with
    // anger set, enterTurn plays the quick turn, and its end leads to the alert. One struck from
    // the front charges straight away.
    if (y.turnPending)
        enterTurn(y);
    else if (y.angry)
        enterCharge(a, y, v);
    else
        settle(y, 12, ridden);
}

void runStates(Actor* a, YaomoData& y, const Variant& v, const Riders& r) {
    switch (y.state) {
        case ysIdle:
            idleStep(a, y, r);
            break;
        case ysWalk:
            walkStep(a, y, v, r);
            break;
        case ysTurn:
            // Until the animation ends nothing else happens, not even a look for the player.
            // Afterwards an angry one, or a bucking one with a rider, goes to the alert instead of
            // resting.
            if (!finished(y)) break;
            if (y.angry || (r.ridden && y.bucks))
                enterAlert(y);
            else
                settle(y, 12, r.ridden);
            break;
        case ysAlert:
            y.vel.x = 0;
            if (--y.timer < 1) enterCharge(a, y, v);
            break;
        case ysCharge:
            chargeStep(a, y, v);
            break;
        case ysStunned:
            stunnedStep(a, y, v, r.ridden);
            break;
        case ysHurt:
            hurtStep(a, y, v, r.ridden);
            break;
        default:
            break;
    }
}

// ---- riders and touch

void touchPlayers(Actor* a, YaomoData& y, const Variant& v, Vec2f moved) {
    // Riders are carried along before the affectable test, so one who cannot be affected still
    // stays on its back. Where riders are hurt, riding alone counts as contact; elsewhere riders
    // are spared, and so is everybody while the grace lasts.
    const Box box = contactBox(a->body, !facingLeft(y), y.state);
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const bool rides = riddenBy(a, p);
        if (rides) mp::mplayerMoveBy(p, moved);
        if (!mp::mplayerIsAffectable(p)) continue;
        if (v.hurtsRiders) {
            if (rides || touches(box, a->body, p)) hurtPlayer(a, p, moved);
        } else if (!rides && y.contactGrace == 0 && touches(box, a->body, p)) {
            hurtPlayer(a, p, moved);
        }
    }
}

// Lost in the liquid: its record waits (briefly for a quick one), its
// shards are dropped once, nothing else shows.
void lose(Actor* a, YaomoData& y, const Variant& v) {
    int64_t shardIndex = -1;
    // The spawn record and the centre are read before destroyActor, because the actor's data
    // cannot be relied on afterwards. Without a spawn record the shard index stays -1 and no delay
    // is set.
    if (const systems::levels::SpawnInfo* info = systems::spawners::spawnInfoOf(a)) {
        shardIndex = actors::shard::getShardIndex(info);
        creature::setRespawnDelay(a, v.quickRespawns && y.quickRespawn ? kQuickRespawnDelay : kRespawnDelay);
    }
    const Vec2f centre = creature::centreOf(a);
    sa::destroyActor(a);
    actors::shard::tryDropShards(centre, {.kind = sa::hkKills, .source = nullptr, .damage = 0, .player = 0}, shardIndex,
                                 actors::shard::drop4Shards);
}

void sink(Actor* a, YaomoData& y, const Variant& v) {
    // Kept from before the step down, so that riders can be moved by the whole pixels the body
    // sinks.
    const Vec2f before = {a->body.x, a->body.y};
    const int64_t top = px(a->body.y);
    const world::ColumnHit hit =
        world::intersectWorldVertical(px(static_cast<int32_t>(centreX(a->body))), top - 10, top + 54, world::cfLiquid);
    // With no liquid in the column it is removed directly, without the shards or the respawn delay
    // that lose gives.
    if (!(hit.flags & world::cfLiquid)) {
        y.cutLine = cutline::kNone;
        sa::destroyActor(a);
        return;
    }
    y.cutLine = hit.y - 1;
    y.vel = {0, 38};
    // Moved without collision, about 0.15 px a frame, or some 44 px over the full 300 frames.
    a->body.y += 38;
    anims::update(y.anim);
    const Vec2f moved = pixelsMoved(a->body, before);
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (riddenBy(a, p)) mp::mplayerMoveBy(p, moved);
    const int64_t now = world::state.globalTimer;
    if (now % 16 == 0 && (korri::utils::prngStep() & 1)) {
        play(y, playing(y, gfx::animYaomoHurtA) ? gfx::animYaomoHurtB : gfx::animYaomoHurtA);
    }
    if (now % 8 == 0) {
        const int32_t dx = rnd(41) - 20;
        const int32_t dy = rnd(7) - 4;
        systems::debris::createMiniSplat(
            {static_cast<int32_t>(centreX(a->body) + dx * 256), static_cast<int32_t>((y.cutLine + dy) * 256)});
    }
    // It lasts while its top is at most 10 px below the surface line and time remains; whichever
    // runs out first ends it.
    if (px(a->body.y) - 10 <= y.cutLine && y.timer > 0) {
        --y.timer;
        return;
    }
    lose(a, y, v);
}

void startSinking(Actor* a, YaomoData& y, const Variant& v) {
    y.state = ysSinking;
    play(y, gfx::animYaomoHurtA);
    y.timer = kSinkTime;
    drune::audio::playSound(kSfxSplash);
    drune::audio::playJingle(kSinkJingle, 1);
    // Kinds that shed riders lose the rideable flag together with the riders. The others keep
    // theirs, and sink carries them down.
    if (!v.shedsRiders) return;
    a->flags &= ~sa::afRideable;
    creature::dropRiders(a);
}

// ---- the slots

const char* getName() { return "Yaomo"; }
const char* getAlphaName() { return "YaomoAlpha"; }

void start(Actor* a, YaomoData& y, uint32_t param) {
    a->flags = kFlags;
    // The actor arrives with its position at the centre; this moves it to the top left corner,
    // which everything else here expects.
    a->body.x -= kBodyW / 2 * 256;
    a->body.y -= kBodyH / 2 * 256;
    a->body.w = kBodyW;
    a->body.h = kBodyH;
    y.health = waysOf(a).health;
    y.timer = 30;
    // The alpha ignores these two param bits and keeps the record's initial values.
    if (!isAlpha(a)) {
        y.quickRespawn = (param & kQuickRespawnParam) != 0;
        y.bucks = (param & kBucksParam) != 0;
    }
    creature::start(y, kindOf(a), (param & 1) != 0, gfx::animYaomoIdle);
}
void create(Actor* a, uint32_t param) { start(a, sa::startData<Yaomo>(a), param); }
void createAlpha(Actor* a, uint32_t param) { start(a, sa::startData<YaomoAlpha>(a), param); }

void update(Actor* a) {
    YaomoData& y = dataOf(a);
    const Variant& v = waysOf(a);
    a->flags &= ~sa::afCarried;
    // Noted before the move, so the last entry of the ride hitbox tells where the back was when
    // the frame began, while the rest of the box follows the body.
    y.rideTop = px(a->body.y) + 1;
    Riders r = ridersOf(a);
    // For kinds without riders the states never see a rider, so no ridden animation plays.
    // occupied is left alone and still holds off random turns.
    if (!v.hasRiders) r.ridden = false;
    if (!r.ridden) y.mountSoundPending = true;
    // The sound plays once for each mounting. While the daze stars are out it stays pending and is
    // played when they are gone, if the rider is still on.
    if (v.hasRiders && r.ridden && y.mountSoundPending && !y.dazeStars) {
        drune::audio::playSound(kSfxMount);
        y.mountSoundPending = false;
    }
    if (y.state == ysSinking) {
        sink(a, y, v);
        return;
    }
    const Vec2f before = {a->body.x, a->body.y};
    stateStep(a, y, v, r);
    anims::update(y.anim);
    // Gravity is added after the state step, so a hop set there is already slowed in the same
    // frame, and before the move that uses it.
    y.vel.y += 64;
    const uint32_t met = creature::walkMove(a, y);
    if (met & world::cfLiquid) {
        startSinking(a, y, v);
        return;
    }
    if (!v.hurtsRiders) {
        // Refilled in every frame that someone is on it or it is stunned, then counted down, so a
        // player who steps off has a moment to get clear before touching it hurts.
        if (r.occupied || y.state == ysStunned)
            y.contactGrace = kGrace;
        else if (y.contactGrace > 0)
            --y.contactGrace;
    }
    touchPlayers(a, y, v, pixelsMoved(a->body, before));
}

void draw(Actor* a) {
    YaomoData& y = dataOf(a);
    const creature::Kind& k = kindOf(a);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int64_t cx = px(static_cast<int32_t>(centreX(a->body))), cy = px(static_cast<int32_t>(creature::centreY(a->body)));
    // The upload comes before the window test, so the tiles stay current while it is off screen.
    // The sprite's top is given in world pixels, as is the cut line.
    cutline::upload(y.words, k.graphic, y.anim, cy + k.spriteOffset.y, y.cutLine);
    const int32_t x = static_cast<int32_t>(cx) - camera.x, yy = static_cast<int32_t>(cy) - camera.y;
    if (x < k.window.left || x > k.window.right || yy < k.window.top || yy > k.window.bottom) return;
    prop::putSprite(y.words, x + k.spriteOffset.x, yy + k.spriteOffset.y);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    YaomoData& y = dataOf(a);
    const creature::Kind& k = kindOf(a);
    // What gets through the armour of a fast charge: charge shots, the kinds from hkSlash to
    // hkHyperBeam, and outright kills.
    const bool gets = actors::chargeshot::isChargeShot(info->source) ||
                      (info->kind >= sa::hkSlash && info->kind <= sa::hkHyperBeam) || info->kind == sa::hkKills;
    // The hit is still reported as taken, though health, state and temper do not change.
    if ((a->flags & sa::afArmoured) && !gets) return creature::kHitTaken;
    y.health -= info->damage;
    if (y.health <= 0) {
        const uint16_t delay = waysOf(a).quickRespawns && y.quickRespawn ? kQuickRespawnDelay : kRespawnDelay;
        return creature::defeat(a, k, *info, delay);
    }
    creature::hurt(a, y, k, *info, false);
    // Anger and the pending turn set here are what hurtStep looks at when the hurt time is over.
    provoke(a, y, *info);
    creature::offerCapture(a, y, k);
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    YaomoData& y = dataOf(a);
    // The stars are a separate object held by the record, so they have to go before the actor
    // does.
    releaseStars(y);
    creature::destroyGraphics(a, y, kindOf(a));
    creature::dropRiders(a);
}
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kindOf(a)); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kindOf(a)); }

void getRideHitbox(Actor* a, int64_t box[5]) {
    const YaomoData& y = dataOf(a);
    const Box b = rideBox(a->body, !facingLeft(y), y.state == ysStunned);
    box[0] = b.left;
    box[1] = b.top;
    box[2] = b.right;
    box[3] = b.bottom;
    box[4] = y.rideTop;
}

uint32_t capture(Actor* a) { return creature::captureNow(a, dataOf(a), kindOf(a)); }
uint32_t shrink(Actor* a) {
    YaomoData& y = dataOf(a);
    // The facing is passed on as 1 or 0, the same bit 0 that start reads from a spawn param.
    return creature::shrinkNow(a, y, kindOf(a), creature::flipped(y) ? 1u : 0u);
}

}  // namespace

const Variant kYaomoWays = {.health = kHealth,
                            .hasRiders = true,
                            .seesShrunk = false,
                            .hurtsRiders = false,
                            .shedsRiders = false,
                            .quickRespawns = true,
                            .chargeDamage = 30,
                            .walkSpeed = 204,
                            .walkFriction = 17,
                            .chargeSpeed = 640,
                            .small = false};
// A player can stand on the alpha and is carried along, but the states ignore the rider and every
// touch hurts, riding included.
const Variant kAlphaWays = {.health = kAlphaHealth,
                            .hasRiders = false,
                            .seesShrunk = true,
                            .hurtsRiders = true,
                            .shedsRiders = true,
                            .quickRespawns = false,
                            .chargeDamage = 42,
                            .walkSpeed = 204,
                            .walkFriction = 17,
                            .chargeSpeed = 640,
                            .small = false};
// Being small means no daze stars, no armour at speed, and a charge that stops at a wall without
// ramming an actor in the same frame.
const Variant kMiniWays = {.health = 12,
                           .hasRiders = false,
                           .seesShrunk = true,
                           .hurtsRiders = false,
                           .shedsRiders = false,
                           .quickRespawns = false,
                           .chargeDamage = 30,
                           .walkSpeed = 128,
                           .walkFriction = 12,
                           .chargeSpeed = 512,
                           .small = true};

YaomoData& dataOf(Actor* a) {
    if (isAlpha(a)) return sa::dataOf<YaomoAlpha>(a);
    return sa::dataOf<Yaomo>(a);
}

// occupied counts anyone on its back; ridden needs at least one rider for whom
// mplayerIsDodaRovwell is false. The first holds off random turns and renews the contact grace,
// the second drives the mounting and the ridden animations.
Riders ridersOf(const Actor* a) {
    Riders r;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!riddenBy(a, p)) continue;
        r.occupied = true;
        r.ridden |= !mp::mplayerIsDodaRovwell(p);
    }
    return r;
}

void stateStep(Actor* a, YaomoData& y, const Variant& v, const Riders& r) { runStates(a, y, v, r); }

void provoke(Actor* a, YaomoData& y, const HitInfo& hit) {
    // The attacker's place is the source's centre, or the player's for source-less kinds up to
    // hkDrill. For anything else it is unknown: the yaomo still gets angry, but no turn is added.
    bool hasAttacker = true;
    int64_t attackerX = 0;
    if (hit.source)
        attackerX = centreX(hit.source->body);
    else if (hit.kind <= sa::hkDrill)
        attackerX = centreX(mp::mplayerBody(static_cast<int>(hit.player)));
    else
        hasAttacker = false;
    // Only an attacker behind it asks for a turn: facing left with its centre at 100 px, one at
    // 140 does. A turn already pending is kept when the attack comes from the front.
    if (hasAttacker && (facingLeft(y) ? attackerX > centreX(a->body) : attackerX < centreX(a->body)))
        y.turnPending = true;
    y.angry = true;
    releaseStars(y);
}

void crash(Actor* a, YaomoData& y) {
    y.state = ysStunned;
    y.turnPending = true;
    // With the anger gone, the turn after the stun is the slow one and leads to rest rather than
    // another charge.
    y.angry = false;
    a->flags &= ~sa::afArmoured;
    y.vel.x = 0;
    play(y, gfx::animYaomoCrash);
    y.timer = kStunTime;
    drune::audio::playSound(kSfxCrash);
}

void hurtPlayer(Actor* a, int p, Vec2f moved, drune::types::Vec2i knock) {
    // A player who cannot be damaged now is pushed along sideways by the distance it moved, so it
    // does not pass through them.
    if (!mp::mplayerIsDamageable(p)) {
        mp::mplayerMoveBy(p, {moved.x, 0});
        return;
    }
    mp::mplayerHit(p, {.kind = sa::hkHurts, .source = a, .damage = 1, .player = 0});
    // The knock points away from its centre and upward, as y grows downward. Equal centres give
    // sign 0 and a purely vertical knock.
    mp::mplayerFields(p).knockbackVel = {knock.x * sign(centreX(mp::mplayerBody(p)) - centreX(a->body)), -knock.y};
}


void makeAngry(Actor* yaomo) {
    YaomoData& y = dataOf(yaomo);
    // One already charging is left alone, so its animation and sound do not start over. Any other
    // state, the stun included, is cut short, hence the release of the stars.
    if (y.state == ysCharge) return;
    releaseStars(y);
    startCharge(y);
}

bool checkSeenPlayer(Actor* yaomo, bool lookLeft) {
    const Span span = sightSpan(yaomo->body, lookLeft);
    const bool seesShrunk = waysOf(yaomo).seesShrunk;
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if ((seesShrunk || !mp::mplayerIsDodaRovwell(p)) && seesPlayer(yaomo->body, span, p)) return true;
    return false;
}

// The view is a run of 16 px cells along the row 6 px above the feet, ending with the first solid
// cell found. Looking left from x 160, c0 is 10: an open row gives 64 to 160, a solid column 7
// gives 112 to 160. Looking right with the edge at 184, c0 is 11 and an open row gives 176 to 272.
Span sightSpan(const Body& body, bool lookLeft) {
    const int64_t left = px(body.x), right = left + body.w, bottom = px(body.y) + body.h;
    const int64_t row = (bottom - 6) >> 4;
    const auto solid = [row](int64_t col) { return (world::flagsAt(col, row) & world::cfSolid) != 0; };
    if (lookLeft) {
        const int64_t c0 = left >> 4;
        int64_t first = c0 - 6;
        for (int64_t c = c0 - 2; c >= c0 - 6; --c)
            if (solid(c)) {
                first = c;
                break;
            }
        return {first * 16, c0 * 16};
    }
    const int64_t c0 = right >> 4;
    int64_t last = c0 + 5;
    for (int64_t c = c0 + 1; c <= c0 + 5; ++c)
        if (solid(c)) {
            last = c;
            break;
        }
    return {c0 * 16, (last + 1) * 16};
}

// The player must overlap the lowest 6 rows of the body's height. With its bottom at 200, a player
// spanning 170 to 190 goes unseen; one reaching down to 195 is seen.
bool seesPlayer(const Body& body, Span span, int p) {
    const Body pb = mp::mplayerBody(p);
    const int64_t pl = px(pb.x), pt = px(pb.y), bottom = px(body.y) + body.h;
    return pl < span.right && pl + pb.w > span.left && pt < bottom && pt + pb.h > bottom - 6;
}

Box rideBox(const Body& body, bool facingRight, bool stunned) {
    const int64_t left = px(body.x), top = px(body.y), right = left + body.w;
    // A strip 5 rows high along the back, 5 px in from both ends. During a stun the rear end is
    // drawn in to 9 px.
    Box b = {left + 5, top + 1, right - 5, top + 6};
    if (stunned) {
        if (facingRight)
            b.left = left + 9;
        else
            b.right = right - 9;
    }
    return b;
}

Box contactBox(const Body& body, bool facingRight, uint8_t state) {
    Box b = rideBox(body, facingRight, state == ysStunned);
    // In a charge the front end reaches the body's edge, so running into a player counts and not
    // just contact further back.
    if (state == ysCharge) {
        if (facingRight)
            b.right = px(body.x) + body.w;
        else
            b.left = px(body.x);
    }
    return b;
}

// The box gives the sides and the top, but the lower limit is the body's own bottom, so players
// beside it count too and not just those on its back.
bool touches(const Box& box, const Body& body, int p) {
    const Body pb = mp::mplayerBody(p);
    const int64_t pl = px(pb.x), pt = px(pb.y);
    return pl < box.right && pl + pb.w > box.left && pt < px(body.y) + body.h && pt + pb.h > box.top;
}

bool wallAhead(const Body& body, bool lookLeft) {
    // Probes one pixel 10 px beyond the leading edge and 12 px above the bottom. Slopes are no
    // walls, since it can walk up them, and a partly filled cell blocks only inside its hitbox.
    const int64_t x = lookLeft ? px(body.x) - 10 : px(body.x) + body.w + 10;
    const int64_t y = px(body.y) + body.h - 12;
    const int64_t cx = x >> 4, cy = y >> 4;
    const world::CellFlags flags = world::flagsAt(cx, cy);
    if (!(flags & world::cfSolid) || (flags & world::cfSlope)) return false;
    const world::PixelRect r = world::getCellHitbox(cx, cy, x, world::cellAt(cx, cy));
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool chargeHitsWall(const Body& body, bool lookLeft) {
    Body ahead = body;
    // Tries the body one pixel further on and 2 px higher; the lift keeps the floor and very low
    // rises from counting as a wall.
    ahead.x += lookLeft ? -256 : 256;
    ahead.y -= 2 * 256;
    return (world::collide(ahead) & world::cfSolid) != 0;
}

// Takes the difference of whole pixels, not of the fine positions, so riders move exactly when the
// body's pixel does. A sinking step from 250 to 288 crosses a pixel and gives 256; one from 0 to
// 38 gives 0.
Vec2f pixelsMoved(const Body& body, Vec2f before) {
    return {static_cast<int32_t>((px(body.x) - px(before.x)) * 256),
            static_cast<int32_t>((px(body.y) - px(before.y)) * 256)};
}

namespace {
// The yaomo and the alpha differ only in their frames, species and small form.
constexpr creature::Kind yaomoKind(uint16_t graphic, int8_t species, uint16_t smallGraphic, const ActorImpl* smallKind) {
    // The window is tested against the centre: at x 351 the offset of -32 puts the sprite's left
    // edge at 319, the last column drawn.
    return {
        .graphic = graphic,
        .priority = 2,
        .spriteOffset = {-32, -36},
        .window = {-32, -28, 351, 215},
        .hurtAnims = {gfx::animYaomoHurtA, gfx::animYaomoHurtB},
        .hurtState = ysHurt,
        .hurtTime = kHurtTime,
        .species = species,
        .drop = actors::shard::drop4Shards,
        .shrinking = {.bigGraphic = graphic, .smallGraphic = smallGraphic, .smallKind = smallKind},
        .shrinkDy = -2,
    };
}
}  // namespace

constexpr creature::Kind kYaomo =
    yaomoKind(gfx::gfxYaomo, kSpecies, gfx::gfxMiniYaomo, &actors::miniyaomo::MiniYaomoImpl);
constexpr creature::Kind kYaomoAlpha =
    yaomoKind(gfx::gfxYaomoAlpha, kAlphaSpecies, gfx::gfxMiniYaomoAlpha, &actors::miniyaomo::MiniYaomoAlphaImpl);

constexpr ActorImpl YaomoImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .canSpawn = creature::canSpawn,
    .shrink = shrink,
    .capture = capture,
};

// isAlpha compares against this table's address. The slots shared with YaomoImpl rely on that to
// find the right data, so an alpha must be created with this table and no copy of it.
constexpr ActorImpl YaomoAlphaImpl = {
    .getName = getAlphaName,
    .create = createAlpha,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .canSpawn = creature::canSpawn,
    .shrink = shrink,
    .capture = capture,
};

}  // namespace actors::yaomo
