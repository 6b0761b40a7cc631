/*
 * Runs the mini ensis and its alpha with one set of methods over MiniData, telling them apart by
 * the actor's impl. update looks for a rider first: a full-size one starts squash, which then
 * takes the whole update, and otherwise stateStep sets the speed that walkMove applies before the
 * bites and the liquid test. hit works on the same velocity and timer, but sets a new state for
 * the alpha alone. Squash, liquid and a fatal hit all end in die, after which the actor must be
 * left alone.
 */
#include "actors/creatures/miniensis.h"

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/aiutils.h"

namespace actors::miniensis {

namespace {

namespace gfx = korri::graphics;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::px;
using creature::rider;
using creature::riddenBy;
using creature::sign;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;

constexpr uint16_t kSfxMount = 133;
constexpr uint32_t kGround = world::cfSolid | world::cfOneWay;
constexpr int64_t kHurtTime = 20;
constexpr int32_t kSquashTimer = 10;

int rnd(int32_t n) { return korri::utils::randomBelow(n); }

bool isAlpha(const Actor* a) { return a->impl == &MiniEnsisAlphaImpl; }
const creature::Kind& kindOf(const Actor* a) { return isAlpha(a) ? kMiniEnsisAlpha : kMiniEnsis; }
// The flip bit set means facing right, so turn only has to toggle it.
bool facingLeft(const MiniData& m) { return !creature::flipped(m); }
void turn(MiniData& m) { m.words.attr1 ^= prop::kHFlip; }
void goIdle(MiniData& m, int64_t timer) {
    m.state = msIdle;
    m.timer = timer;
    prop::startAnim(m.anim, gfx::animEnsisIdle);
}

int riders(const Actor* a) {
    int n = 0;
    for (int p = 0; p < mp::mplayerCount(); ++p) n += riddenBy(a, p);
    return n;
}

void noticeRider(Actor* a, MiniData& m) {
    const int p = rider(a);
    // Both rider states are passed over, so the sound plays and the animation starts once for a
    // mounting, not on each frame of it.
    if (p < 0 || m.state == msRidden || m.state == msSquashed) return;
    drune::audio::playSound(kSfxMount);
    if (mp::mplayerIsDodaRovwell(p)) {
        m.state = msRidden;
        prop::startAnim(m.anim, gfx::animEnsisRidden);
    } else {
        m.state = msSquashed;
        m.timer = kSquashTimer;
    }
}

// One frame of being pressed flat: the riders go down with it. Answers
// whether it is gone.
bool squash(Actor* a, MiniData& m) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (riddenBy(a, p)) world::moveY(mp::mplayerBodyRef(p), 256, kGround);
    // Only the riders' move is tested against the ground; its own body sinks a pixel as it loses
    // one of height. Nothing here asks whether the rider is still on, so stepping off does not
    // stop it.
    a->body.y += 256;
    a->body.h -= 1;
    // The height goes from 12 to 0 in 12 frames, the first being the one that noticed the rider.
    // Scale is 11 * 256 / 14 = 201 after the first and 18 after the eleventh.
    m.scale = a->body.h * 256 / 14;
    if (a->body.h > 0) return false;
    die(a);
    return true;
}

void stateStep(Actor* a, MiniData& m) {
    switch (m.state) {
        case msIdle:
            m.vel.x = approach(m.vel.x, 0, 25);
            if (--m.timer > 0) break;
            // The turn comes at the end of the pause, so it slows down and waits facing the old
            // way.
            if (m.turnPending || aiutils::shouldTurn(a, facingLeft(m), false)) turn(m);
            m.state = msWalk;
            m.timer = 240 + rnd(241);
            prop::startAnim(m.anim, gfx::animEnsisWalk);
            break;
        case msWalk:
            // Full speed is half a pixel a frame; from rest, steps of 25 reach 128 on the sixth
            // frame.
            m.vel.x = approach(m.vel.x, facingLeft(m) ? -128 : 128, 25);
            if (aiutils::shouldTurn(a, facingLeft(m), false)) {
                m.turnPending = true;
                goIdle(m, 30 + rnd(11));
            } else if (--m.timer <= 0) {
                goIdle(m, 60 + rnd(41));
            }
            break;
        case msRidden:
            m.vel.x = approach(m.vel.x, 0, 51);
            if (rider(a) < 0) goIdle(m, 40 + rnd(41));
            break;
        case msHurt:
            m.vel.x = approach(m.vel.x, 0, 25);
            // When the hurt time is over it stands idle for another 20 frames before it walks.
            if (--m.timer <= 0) goIdle(m, kHurtTime);
            break;
        default:
            break;
    }
}

// Only a shrunk player is hurt by it, and less hard than by the big form.
void bite(Actor* a, MiniData& m, int p) {
    if (!mp::mplayerIsAffectable(p) || !mp::mplayerIsDodaRovwell(p)) return;
    const int64_t left = px(a->body.x), top = px(a->body.y);
    if (!creature::bites({.left = left, .top = top, .right = left + a->body.w, .bottom = top + a->body.h}, p)) return;
    const int d = creature::bitePlayer(a, m, p, {384, 512});
    // The bite counts in any state that gets this far, but only a walking one stops for it; the
    // other states keep their own timers.
    if (m.state != msWalk) return;
    goIdle(m, 30);
    // When the direction bitePlayer answers is the one it faces, it is to turn once the 30 frames
    // are over.
    if (d == (facingLeft(m) ? -1 : 1)) m.turnPending = true;
}

const char* getName() { return "MiniEnsis"; }
const char* getAlphaName() { return "MiniEnsisAlpha"; }

void start(Actor* a, MiniData& m, uint32_t param) {
    a->flags = isAlpha(a) ? kAlphaFlags : kFlags;
    // The given spot becomes the centre of the 14 by 12 px body: half the size is taken off, in
    // 1/256 px.
    a->body.x -= 7 * 256;
    a->body.y -= 6 * 256;
    a->body.w = 14;
    a->body.h = kBodyHeight;
    m.health = kHealth;
    m.state = msWalk;
    m.timer = 60 + rnd(241);
    m.rideThreshold = px(a->body.y) + kRideOffset;
    creature::start(m, kindOf(a), (param & 1) != 0, gfx::animEnsisWalk);
}
void create(Actor* a, uint32_t param) { start(a, systems::actors::startData<MiniEnsis>(a), param); }
void createAlpha(Actor* a, uint32_t param) { start(a, systems::actors::startData<MiniEnsisAlpha>(a), param); }

void update(Actor* a) {
    MiniData& m = dataOf(a);
    const bool carried = (a->flags & systems::actors::afCarried) != 0;
    // The flag is good for one update: whatever carries it must set it again each frame, or
    // gravity comes back.
    a->flags &= ~systems::actors::afCarried;
    m.rideThreshold = px(a->body.y) + kRideOffset;
    // This has to run before noticeRider, which would otherwise judge the alpha by the last
    // frame's nearest player.
    if (isAlpha(a)) creature::rideableByNearest(a);
    noticeRider(a, m);
    if (m.state == msSquashed) {
        squash(a, m);
        return;
    }
    // Probed with the speed from before stateStep and one pixel beyond it, so gravity is left off
    // while ground is that near. Moving upwards there is no probe, and gravity applies unless it
    // is carried.
    const uint32_t probe = m.vel.y >= 0 ? world::collideY(a->body, m.vel.y + 256) : 0;
    stateStep(a, m);
    if (!carried && !(probe & kGround)) m.vel.y += 51;
    creature::walkMove(a, m);
    anims::update(m.anim);
    for (int p = 0; p < mp::mplayerCount(); ++p) bite(a, m, p);
    // The body is tested one pixel lower, so liquid right under it is enough. This comes last
    // because die ends the actor.
    if (world::collide({a->body.x, a->body.y + 256, a->body.w, a->body.h}) & world::cfLiquid) die(a);
}

// The push of a hit on the mini ensis: away from the source, or on along
// its way without one.
void knockMini(Actor* a, MiniData& m, const HitInfo& hit) {
    if (const Actor* s = hit.source) {
        // d is -1 with the source on its right: it is then turned to the right, towards the
        // source, and pushed left. Straight in line d is 0, which leaves it facing left with no
        // sideways push.
        const int d = sign(centreX(a->body) - centreX(s->body));
        if (d < 0)
            m.words.attr1 |= prop::kHFlip;
        else
            m.words.attr1 &= ~prop::kHFlip;
        m.vel.x += 512 * d;
        m.vel.y += prop::ownVelocity(s).y - 256;
        return;
    }
    m.vel.x += creature::flipped(m) ? 512 : -512;
}

// The alpha's: the template's push with the source's whole lift, halved
// once per rider.
void knockAlpha(Actor* a, MiniData& m, const HitInfo& hit) {
    Vec2f k = creature::knockback(a, m, hit, false, creature::Lift::whole);
    // Only the sideways push is halved: with two riders 512 becomes 128, and the lift stays whole.
    for (int n = riders(a); n > 0; --n) k.x /= 2;
    m.vel.x += k.x;
    m.vel.y += k.y;
}

uint32_t hit(Actor* a, const HitInfo* info) {
    MiniData& m = dataOf(a);
    m.health -= info->damage;
    if (m.health <= 0) {
        die(a);
        if (info->kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
        return creature::kHitDefeated;
    }
    creature::playImpactSound();
    m.turnPending = false;
    // The mini ensis keeps its state, so for a walking one this leaves at most 20 more frames
    // before it goes idle.
    m.timer = kHurtTime;
    if (isAlpha(a)) {
        m.state = msHurt;
        creature::startHurtAnim(m, kMiniEnsisAlpha);
        knockAlpha(a, m, *info);
    } else {
        knockMini(a, m, *info);
    }
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    creature::destroyGraphics(a, dataOf(a), kindOf(a));
    creature::dropRiders(a);
}
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kindOf(a)); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kindOf(a)); }

// Pressed flat, the sprite widens and flattens about its centre: the mini
// ensis by an affine double-size sprite sunk as it flattens, the mini alpha
// by a plain affine one.
void draw(Actor* a) {
    MiniData& m = dataOf(a);
    const bool alpha = isAlpha(a);
    prop::copyFrameWhenStarted(m.words, kindOf(a).graphic, m.anim);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t sx = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body)))) - cam.x;
    int32_t sy = static_cast<int32_t>(px(static_cast<int32_t>(centreY(a->body)))) - cam.y;
    // The mini ensis has its 10 px lift taken here, less the sinking: -10 at full scale, -7 at
    // scale 18. The alpha's 10 px come off in top instead.
    if (!alpha) sy += (kFullScale - m.scale) * 4 / 256 - 10;
    // The two height ranges are the same limits for the sprite's top, -16 to 179: the alpha's sy
    // still lacks its 10 px lift, while the other's has it.
    const bool inside = sx >= -8 && sx <= 327 && (alpha ? sy >= -6 && sy <= 189 : sy >= -16 && sy <= 179);
    if (!inside) return;
    const int32_t top = alpha ? sy - 10 : sy;
    if (m.state != msSquashed) {
        prop::putSprite(m.words, sx - 8, top);
        return;
    }
    const int32_t wide = 512 - m.scale;
    // The matrix holds reciprocals, 256 meaning natural size: at scale 201 the width is 311,
    // giving 210 across (wider) and 326 down (flatter). 32767 stands in where the divisor would be
    // 0.
    const int32_t mat[4] = {wide ? 65536 / wide : 32767, 0, 0, m.scale ? 65536 / m.scale : 32767};
    prop::SpriteWords w = m.words;
    w.attr0 |= alpha ? 0x100u : prop::kAffineDoubleSize;
    if (alpha)
        prop::putAffineSprite(w, sx - 8, top, mat);
    else
        prop::putAffineSprite(w, sx - 16, sy - 8, mat);
}

void getRideHitbox(Actor* a, int64_t box[5]) {
    const MiniData& m = dataOf(a);
    box[0] = px(a->body.x);
    box[1] = px(a->body.y) + kRideOffset;
    box[2] = box[0] + a->body.w;
    box[3] = px(a->body.y) + a->body.h;
    // The threshold was stored before update moved the body, while box[1] follows the body as it
    // is now, so the two differ by the pixels it moved up or down.
    box[4] = m.rideThreshold;
}

}  // namespace

MiniData& dataOf(Actor* a) {
    // The record must be asked for by the type it was started with in create or createAlpha.
    if (isAlpha(a)) return systems::actors::dataOf<MiniEnsisAlpha>(a);
    return systems::actors::dataOf<MiniEnsis>(a);
}

void die(Actor* mini) {
    // The delay and the splat's place are both read from the actor, so destroying it comes last.
    creature::setRespawnDelay(mini, creature::respawnDelayOf(mini, kindOf(mini)));
    systems::debris::createMiniSplat(creature::centreOf(mini));
    drune::audio::playSound(creature::kSfxDefeat);
    systems::actors::destroyActor(mini);
}

int64_t getRideTop(Actor* mini) { return px(mini->body.y) + kRideOffset; }

// No hurt state is given, since hit never moves a mini ensis into msHurt.
constexpr creature::Kind kMiniEnsis = {
    .graphic = gfx::gfxMiniEnsis,
    .hurtAnims = {gfx::animEnsisHurtA, gfx::animEnsisHurtB},
    .quickRespawnOnBit16 = true,
};
constexpr creature::Kind kMiniEnsisAlpha = {
    .graphic = gfx::gfxMiniEnsisAlpha,
    .hurtAnims = {gfx::animEnsisHurtA, gfx::animEnsisHurtB},
    .hurtState = msHurt,
    .hurtTime = kHurtTime,
    .quickRespawnOnBit16 = true,
};

constexpr ActorImpl MiniEnsisImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
};
constexpr ActorImpl MiniEnsisAlphaImpl = {
    .getName = getAlphaName,
    .create = createAlpha,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
};

}  // namespace actors::miniensis
