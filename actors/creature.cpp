/*
 * Runs the common life of a creature from an Actor, its mutable Creature record and a constant
 * Kind. Starting takes sprite tiles and one use of the kind's palette, and the suspend, resume and
 * destroy steps keep both balanced. The capture system's current capturable actor decides who
 * holds a palette: that creature has given its own up and is drawn in the capture bank. A hit
 * lowers health, then either ends the creature or hurts it and may offer it for capture. Paths
 * that end a creature read what they need from it before the actor is destroyed.
 */
#include "actors/creature.h"

#include <algorithm>
#include <bit>

#include "actors/captureeffect.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "systems/capture.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/splatfx.h"
#include "systems/world.h"
#include "wendle/accolades.h"

namespace actors::creature {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace capture = systems::capture;
namespace mp = systems::multiplayer;
namespace player = systems::player;
namespace world = systems::world;

const gfx::GfxData& graphicOf(const Kind& k) { return gfx::staticGfxData[k.graphic]; }
gfx::PalUsage* paletteOf(const Kind& k) { return &gfx::palUsages[graphicOf(k).paletteId]; }

// One frame's tiles, at a boundary of their own count.
int allocFrameTiles(const Kind& k) {
    const int n = graphicOf(k).frameSize / 8;
    // The trailing zero count is the boundary as a power of two: a frameSize of 128 gives n = 16
    // and 4. It matches the count itself only when n is a power of two.
    return tiles::allocObjTiles(n, std::countr_zero(static_cast<unsigned>(n)));
}

// Adds one user to the kind's palette, so each call needs one matching releaseObjPal on the same
// palette.
void acquirePalette(Creature& c, const Kind& k) {
    const gfx::GfxData& g = graphicOf(k);
    prop::setBank(c.words, gfx::acquireObjPal(paletteOf(k), gfx::paletteColours(g), gfx::colourCountOf(g)));
}

Vec2f lowered(Vec2f centre, int32_t dy) { return {centre.x, centre.y + dy * 256}; }

}  // namespace

bool canSpawn(const SpawnInfo* info) { return prop::canSpawnByGuard(info); }

uint16_t frameShown(const Creature& c, const Kind& k) {
    const gfx::GfxData& g = graphicOf(k);
    const uint32_t count = g.frameSize ? g.imageSize / g.frameSize : 1;
    // Clamps to the last frame: with imageSize 2048 and frameSize 512 there are 4 frames, so frame
    // 6 shows as 3. A frameSize of 0, or an image smaller than one frame, gives frame 0.
    return static_cast<uint16_t>(std::min<uint32_t>(frameOf(c), count ? count - 1 : 0));
}

void start(Creature& c, const Kind& k, bool hflip, uint16_t firstAnim) {
    // The words are assigned whole, so this comes before the tile and bank are written into them.
    c.words = prop::spriteWords(k.graphic, k.priority, hflip);
    prop::setTile(c.words, allocFrameTiles(k));
    acquirePalette(c, k);
    prop::startAnim(c.anim, firstAnim);
}

void suspendGraphics(Actor* a, Creature& c, const Kind& k) {
    tiles::freeObjTiles(prop::tileOf(c.words));
    // The capturable creature's palette use was already released in offerCapture; releasing it
    // here too would take away another user's.
    if (capture::curCapturable() != a) gfx::releaseObjPal(paletteOf(k));
}

void resumeGraphics(Actor* a, Creature& c, const Kind& k) {
    prop::setTile(c.words, allocFrameTiles(k));
    // With no bank left for the flash the creature keeps its own colours
    // and is no longer the capturable one.
    if (capture::curCapturable() == a && capture::captureBank() < 0) capture::clearCapturable(a);
    // Asked again because the line above may just have cleared the mark, in which case the
    // creature must take its own palette.
    if (capture::curCapturable() == a)
        prop::setBank(c.words, static_cast<int>(capture::captureBank()));
    else
        acquirePalette(c, k);
    // drawSprite copies only when a frame starts, so a creature resumed in mid-frame would
    // otherwise show whatever the new tiles hold.
    prop::copyFrame(c.words, k.graphic, frameShown(c, k));
}

void destroyGraphics(Actor* a, Creature& c, const Kind& k) {
    tiles::freeObjTiles(prop::tileOf(c.words));
    if (capture::curCapturable() == a)
        capture::clearCapturable(a);
    else
        gfx::releaseObjPal(paletteOf(k));
}

bool spriteAt(const Actor* a, const Kind& k, Vec2i& at) {
    const auto& camera = drune::systems::camera::cameraOffset;
    const Vec2f centre = centreOf(a);
    const int32_t x = (centre.x >> 8) - camera.x, y = (centre.y >> 8) - camera.y;
    if (x < k.window.left || x > k.window.right || y < k.window.top || y > k.window.bottom) return false;
    at = {x + k.spriteOffset.x, y + k.spriteOffset.y};
    return true;
}

void drawSprite(const Actor* a, const Creature& c, const Kind& k) {
    // Copied before the window test, so the tiles stay current while the sprite is out of view and
    // are right when it comes back in mid-frame.
    if (c.anim.anim && drune::anims::frameStarts(c.anim)) prop::copyFrame(c.words, k.graphic, frameShown(c, k));
    Vec2i at;
    if (spriteAt(a, k, at)) prop::putSprite(c.words, at.x, at.y);
}

// The entries are inverse scales, so a smaller number draws larger. Scale 256 gives 256 and 256,
// the plain size; scale 128 gives 170 across (about 1.5 times as wide) and 512 down (half as
// high). The two special cases avoid a division by zero.
void crushMatrix(int32_t scale, int32_t (&m)[4]) {
    m[0] = scale == 512 ? 32767 : (16777216 / (512 - scale)) >> 8;
    m[1] = m[2] = 0;
    m[3] = scale == 0 ? 32767 : (16777216 / scale) >> 8;
}

void turnMatrix(uint16_t angle, bool mirrored, int32_t (&m)[4]) {
    // Reverses the angle and cuts the turn into 512 steps; the modulo brings angle 0 from 512 back
    // to 0. Angle 0x4000 gives step 384, and its cosine is read a quarter turn on, at step 0.
    const uint32_t t = ((0x10000u - angle) / 128) % 512;
    const int32_t s = sin_lut[t] / 16, c = sin_lut[(t + 128) % 512] / 16;
    m[0] = c;
    m[1] = -s;
    m[2] = mirrored ? -s : s;
    m[3] = mirrored ? -c : c;
}

void playImpactSound() { drune::audio::playSound(kImpactSounds[korri::utils::randomBelow(3)], 1024, 256, 128); }

uint16_t nextHurtAnim(const Creature& c, const Kind& k) {
    const uint16_t now = prop::animId(c.anim);
    return now == k.hurtAnims[0]   ? k.hurtAnims[1]
           : now == k.hurtAnims[1] ? k.hurtAnims[0]
                                   : k.hurtAnims[korri::utils::prngStep() & 1];
}

void startHurtAnim(Creature& c, const Kind& k) { prop::startAnim(c.anim, nextHurtAnim(c, k)); }

bool ridden(const Actor* a) { return mp::mplayerRiding(a) >= 0; }
bool riddenBy(const Actor* a, int p) { return mp::mplayerFields(p).ride.get() == a; }
int rider(const Actor* a) {
    // Counts down so that with two riders the higher index is found first.
    for (int p = mp::mplayerCount() - 1; p >= 0; --p)
        if (riddenBy(a, p)) return p;
    return -1;
}
void dropRiders(const Actor* a) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (riddenBy(a, p)) mp::mplayerFields(p).ride = {};
}

int nearestPlayer(const Actor* a) {
    int nearest = 0;
    int64_t best = -1;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body b = mp::mplayerBody(p);
        const int64_t dx = (centreX(b) - centreX(a->body)) >> 8;
        const int64_t dy = (centreY(b) - centreY(a->body)) >> 8;
        // The strict comparison keeps the lower index on a tie; best = -1 marks that no player has
        // been measured yet.
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = p;
        }
    }
    return nearest;
}

// One flag serves all players, so the nearest one decides for everybody, and it holds only until
// the next call.
void rideableByNearest(Actor* a) {
    if (mp::mplayerIsDodaRovwell(nearestPlayer(a)))
        a->flags &= ~systems::actors::afRideable;
    else
        a->flags |= systems::actors::afRideable;
}

bool hasShield(int p) { return !world::isMultiplayerMode() && p == 0 && player::state.hasShield; }
bool shieldUp(int p) { return hasShield(p) && player::state.shieldRegenTimer == 0; }

uint32_t walkMove(Actor* a, Creature& c) {
    constexpr uint32_t ground = world::cfSolid | world::cfOneWay;
    // The conveyor is read before the body moves. Its push goes into the moves but not into c.vel,
    // so it does not build up from frame to frame. One-way cells are left out of the sideways test
    // and do not stop the creature there.
    const world::ConveyorPush push = world::getConveyorVel(a->body, c.vel.y);
    if (world::moveX(a->body, push.push * 256 + c.vel.x, world::cfSolid) & world::cfSolid) c.vel.x = 0;
    const uint32_t met = world::moveY(a->body, push.kind * 256 + c.vel.y, ground);
    if (met & ground) c.vel.y = 0;
    // Rewritten on every move to 3 or 2, so a walking kind does not keep the priority its Kind
    // gave at the start.
    c.words.attr2 = (c.words.attr2 & ~prop::kPriorityMask) |
                    prop::priorityBits((met & world::cfBehindForeground) ? 3 : 2);
    return met;
}

bool bites(BiteBox box, int p) {
    const Body pb = mp::mplayerBody(p);
    const int64_t pl = px(pb.x), pt = px(pb.y), pr = pl + pb.w, pbot = pt + pb.h;
    if (shieldUp(p) && box.bottom - 3 <= pbot) {
        box.left -= 6;
        box.right += 6;
    }
    // Touching edges do not count. With top 100 and reach 3 the player's feet must be below 103,
    // so one standing on top is not bitten.
    return box.right > pl && box.left < pr && box.bottom > pt && box.top + box.reach < pbot;
}

int bitePlayer(Actor* a, Creature& c, int p, Vec2i knock) {
    const Body pb = mp::mplayerBody(p);
    const int d = sign(centreX(pb) - centreX(a->body));
    if (!mp::mplayerIsDamageable(p)) return d;
    // Tests that the shield is carried, not that it is up, and does so before the hit is
    // delivered. A centred player gives d = 0, which simply stops the creature.
    if (hasShield(p)) c.vel.x = -512 * d;
    mp::mplayerHit(p, {.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = p});
    Vec2f& k = mp::mplayerFields(p).knockbackVel;
    k.x = knock.x * d;
    // Otherwise the player's vertical knockback keeps the value it had.
    if (int64_t{a->body.y} + a->body.h * 256 > centreY(pb)) k.y = -knock.y;
    return d;
}

// Tries three cases in order: a source moving sideways pushes along its own direction, a slash or
// drill pushes away from the player, and anything else pushes by the creature's flip. With
// source.y = -1024 a quarter lift gives -512 and a whole one -1280.
Vec2f knockback(const Actor* a, Creature& c, const HitInfo& hit, bool isRidden, Lift lift) {
    Vec2f k = {0, 0};
    const Vec2f source = hit.source ? prop::ownVelocity(hit.source) : Vec2f{0, 0};
    if (hit.source && source.x != 0) {
        k.x = 512 * sign(source.x);
        if (source.x < 0)
            c.words.attr1 |= prop::kHFlip;
        else
            c.words.attr1 &= ~prop::kHFlip;
        k.y = lift == Lift::whole ? source.y - 256 : source.y / 4 - 256;
    } else if (hit.kind == systems::actors::hkSlash || hit.kind == systems::actors::hkDrill) {
        // The caller adds the push to the speed, so clearing it here makes the push the whole
        // sideways speed. This case gives no lift.
        c.vel.x = 0;
        const Body p = mp::mplayerBody(static_cast<int>(hit.player));
        k.x = 768 * sign(int64_t{centreOf(a).x} - (p.x + p.w * 128));
    } else {
        k.x = flipped(c) ? 512 : -512;
        if (lift == Lift::quarter) k.y = source.y / 4 - 256;
    }
    // Only the sideways part is halved, 768 to 384; the lift stays.
    if (isRidden) k.x /= 2;
    return k;
}

void hurt(Actor* a, Creature& c, const Kind& k, const HitInfo& hit, bool isRidden) {
    playImpactSound();
    c.state = k.hurtState;
    c.timer = k.hurtTime;
    startHurtAnim(c, k);
    // Such kinds also keep their flip, since the turning is done in knockback.
    if (!k.knockback) return;
    const Vec2f push = knockback(a, c, hit, isRidden);
    c.vel.x += push.x;
    c.vel.y += push.y;
}

uint16_t respawnDelayOf(const Actor* a, const Kind& k) {
    const SpawnInfo* info = systems::spawners::spawnInfoOf(a);
    if (k.quickRespawnOnBit16 && info && (info->spawnParam & kQuickRespawnBit)) return 1;
    return k.respawnDelay;
}

void setRespawnDelay(const Actor* a, uint16_t delay) {
    if (systems::spawners::Spawner* record = systems::spawners::spawnerOf(a)) {
        record->respawnDelay = delay;
        // Restarts the count so the new delay runs in full.
        record->respawnCounter = 0;
    }
}

uint32_t defeat(Actor* a, const Kind& k, const HitInfo& hit) { return defeat(a, k, hit, respawnDelayOf(a, k)); }

uint32_t defeat(Actor* a, const Kind& k, const HitInfo& hit, uint16_t respawnDelay, bool splat) {
    // Relies on the order of the hit kinds: those up to hkDrill count as the player's kill.
    if (hit.kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(hit.player));
    // Stays -1 for an actor without spawn info, which also has no delay written.
    int64_t shardIndex = -1;
    if (const SpawnInfo* info = systems::spawners::spawnInfoOf(a)) {
        shardIndex = actors::shard::getShardIndex(info);
        setRespawnDelay(a, respawnDelay);
    }
    const Vec2f centre = centreOf(a);
    if (splat) {
        systems::splatfx::create({centre.x >> 8, centre.y >> 8}, false);
        drune::audio::playSound(kSfxDefeat);
    }
    systems::actors::destroyActor(a);
    actors::shard::tryDropShards(centre, hit, shardIndex, k.drop);
    return kHitDefeated;
}

void offerCapture(Actor* a, Creature& c, const Kind& k) {
    if (k.species < 0 || c.health > k.captureHealth || !capture::captureShotReady()) return;
    const int64_t bank = capture::makeCapturable(a);
    if (bank < 0) return;
    // Released only once a bank was granted; on the earlier returns the creature still owns its
    // palette use.
    gfx::releaseObjPal(paletteOf(k));
    prop::setBank(c.words, static_cast<int>(bank));
}

uint32_t takeHit(Actor* a, Creature& c, const Kind& k, const HitInfo& hit) {
    c.health -= hit.damage;
    // The actor is gone after defeat, so nothing below may run. With the default captureHealth,
    // health 7 less damage 1 leaves 6, which is hurt and can be offered for capture.
    if (c.health <= 0) return defeat(a, k, hit);
    hurt(a, c, k, hit, ridden(a));
    offerCapture(a, c, k);
    return kHitTaken;
}

uint32_t captureNow(Actor* a, Creature& c, const Kind& k) {
    const uint16_t frame = frameOf(c);
    const bool flip = flipped(c);
    const Vec2f centre = lowered(centreOf(a), k.captureDy);
    // Must come before destroyActor, as the record is looked up through the actor.
    setRespawnDelay(a, respawnDelayOf(a, k));
    systems::actors::destroyActor(a);
    actors::captureeffect::createCaptureEffect(k.graphic, centre, frame, flip);
    capture::doCapture(k.species);
    return 0;
}

uint32_t shrinkNow(Actor* a, Creature& c, const Kind& k, uint32_t smallParam) {
    drune::audio::playSound(kSfxShrink);
    const uint16_t frame = frameOf(c);
    const Vec2f centre = lowered(centreOf(a), k.shrinkDy);
    // Fetched while the actor still exists and handed to the effect; no respawn delay is written
    // here.
    systems::spawners::Spawner* record = systems::spawners::spawnerOf(a);
    systems::actors::destroyActor(a);
    actors::shrinkeffect::createShrinkEffect(k.shrinking, centre, frame, smallParam, record);
    return 0;
}

void hurtPlayers(Actor* a, const Body& hurtBox, bool onlyAffectable) {
    // The actor's body centre, not the hurt box's, so a box reaching out to one side still throws
    // the player away from the body.
    const int32_t centreX = centreOf(a).x;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (onlyAffectable && !mp::mplayerIsAffectable(p)) continue;
        const Body body = mp::mplayerBody(p);
        if (!prop::overlaps(hurtBox, body) || !mp::mplayerIsDamageable(p)) continue;
        mp::mplayerHit(p, {.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = p});
        // Replaces any earlier knockback; a player exactly centred is thrown straight up.
        mp::mplayerFields(p).knockbackVel = {512 * sign(int64_t{body.x} + body.w * 128 - centreX), -768};
    }
}

}  // namespace actors::creature
