/*
 * Runs a fixed gun that swings its aim between level and its lowest angle until a visible player
 * comes near the line of fire, then follows that player and shoots. The aim is an angle with 256
 * to a direction; its upper part picks the picture, the muzzle and the bullet's velocity. States
 * change through setState, which sets up the animation, the stars and, for some states, the timer
 * and target. Two module flags act on the guns together: the docile one is copied into each gun,
 * the hiding one is read afresh in each test.
 */
#include "actors/robots/sentrygun.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "actors/bullet.h"
#include "actors/robots/robots.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/accolades.h"

namespace actors::sentrygun {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace world = systems::world;
using systems::actors::HitInfo;

struct State {
    bool sentryGunsDocile = false;           // copied into every gun made
    bool playerHiddenFromSentryGuns = false;  // no gun sees anyone
    bool operator==(const State&) const = default;
};
constinit State state;

void moduleInit() { state = {}; }

constexpr uint16_t kGraphic = gfx::gfxSentryGun;
constexpr int kTileAlign = 4;  // 16 tiles
constexpr uint16_t kAnimStill = gfx::animSentryGunStill, kAnimFiring = gfx::animSentryGunFiring,
                   kAnimHurt = gfx::animSentryGunHurt;
constexpr uint32_t kFlags = systems::actors::afShootable | systems::actors::afSlashable |
                            systems::actors::afDrillDamage | systems::actors::afHitByFallingPlatforms;
constexpr int64_t kSweepPause = 60;
constexpr int32_t kSweepStep = 0x40, kTrackStep = 102, kScriptStep = 102;
// Just under four directions of 256; kFireWithin is just under one.
constexpr int32_t kStartTracking = 0x3FF;  // how near the sweep must pass the player
constexpr int32_t kFireWithin = 0xFF;      // how near the aim must be for a shot
constexpr int32_t kSightReach = 0x8FFF;    // 24.8: less than 144 px across
constexpr uint16_t kSfxShot = 21;
// The stun counts down from this, but at one a frame it never runs out in practice; wake puts a
// real length in its place.
constexpr int64_t kStunForever = std::numeric_limits<int64_t>::max();
constexpr int64_t kWakeStun = 180;
constexpr int64_t kFadeStarsBelow = 80, kDropStarsBelow = 22;

// By aim direction: the bullet's velocity (24.8 per frame, 6 px a frame, as
// if facing right) and the muzzle's offset from the gun's side, pixels.
constexpr Vec2f kBulletVelocity[8] = {{1536, 0},   {1526, 171},  {1497, 341}, {1449, 507},
                                      {1383, 666}, {1300, 817}, {1200, 957}, {1086, 1086}};
constexpr Vec2i kMuzzleOffset[8] = {{1, 11}, {2, 13}, {2, 16}, {3, 19}, {3, 22}, {5, 24}, {6, 26}, {8, 29}};

SentryGun& of(Actor* a) { return systems::actors::dataOf<SentryGun>(a); }
const SentryGun& of(const Actor* a) { return systems::actors::dataOf<SentryGun>(const_cast<Actor*>(a)); }
bool facesRight(const SentryGun& g) { return g.words.attr1 & prop::kHFlip; }
bool upsideDown(const SentryGun& g) { return g.words.attr1 & 0x2000; }
// The clamp keeps the index inside the eight-entry tables, whatever the aim holds.
int direction(const SentryGun& g) { return std::clamp(g.aim >> 8, 0, 7); }
int32_t toward(int32_t v, int32_t to, int32_t step) { return v < to ? std::min(v + step, to) : std::max(v - step, to); }
int64_t px(int32_t fixed) { return fixed >> 8; }

void play(SentryGun& g, uint16_t anim) { prop::startAnim(g.anim, anim); }

void dropStars(SentryGun& g) { systems::dazefx::destroy(&g.daze); }

// A player it can see: not cloaked, not hidden, centre on its side of the
// pivot and below it (above it upside down), less than 144 px across.
bool sees(const Actor* a, const SentryGun& g, int p) {
    if (!world::isMultiplayerMode() && systems::player::isInvisible()) return false;
    if (mp::mplayerFlags(p) & systems::player::pfHidden) return false;
    const drune::types::Body b = mp::mplayerBody(p);
    const Vec2i pivot = pivotPoint(a);
    // Centre to pivot in 24.8: a width times 128 is half of it. The 64-bit sums cannot overflow.
    const int64_t dx = int64_t{b.x} + b.w * 128 - int64_t{pivot.x} * 256;
    const int64_t dy = int64_t{b.y} + b.h * 128 - int64_t{pivot.y} * 256;
    if (facesRight(g) ? dx <= 0 : dx >= 0) return false;
    if (upsideDown(g) ? dy >= 0 : dy <= 0) return false;
    // Only the distance across is limited; height is not, and no walls are looked at.
    return std::abs(dx) <= kSightReach;
}

Vec2i centreOfPlayer(int p) {
    const drune::types::Body b = mp::mplayerBody(p);
    return {static_cast<int32_t>(px(b.x) + b.w / 2), static_cast<int32_t>(px(b.y) + b.h / 2)};
}

int32_t angleToTarget(const Actor* a, const SentryGun& g) {
    return angleToPoint(a, centreOfPlayer(static_cast<int>(std::clamp<int64_t>(g.targetPlayer, 0, 1))));
}

void fire(Actor* a, SentryGun& g) {
    const Vec2i m = muzzlePoint(a);
    Vec2f v = kBulletVelocity[direction(g)];
    if (!facesRight(g)) v.x = -v.x;
    actors::bullet::fire({m.x * 256, m.y * 256}, v, -1, true, -1, 0);
    drune::audio::playSound(kSfxShot, 1536, 256, 128);
}

void sweep(Actor* a, SentryGun& g) {
    // The timer runs only while the aim rests at an end of the sweep, so the gun waits 60 frames
    // there and then heads for the other end.
    if (g.aim == g.target && --g.timer <= 0) {
        g.timer = kSweepPause;
        g.target = g.aim != 0 ? 0 : kLowestAim;
    }
    g.aim = toward(g.aim, g.target, kSweepStep);
    if (g.disabled || state.playerHiddenFromSentryGuns) return;
    // The range test comes first because it may change the target player whose angle is then read.
    // With the aim at 0 and the player at 1280 the gap is too wide; five steps of 64 bring it to
    // 960 and tracking starts.
    if (anyPlayerWithinRange(a, true) && std::abs(angleToTarget(a, g) - g.aim) <= kStartTracking)
        setState(a, gsTracking);
}

void track(Actor* a, SentryGun& g) {
    if (g.disabled || state.playerHiddenFromSentryGuns || !anyPlayerWithinRange(a, false)) {
        setState(a, gsSweeping);
        return;
    }
    g.target = std::clamp(angleToTarget(a, g), 0, kLowestAim);
    g.aim = toward(g.aim, g.target, kTrackStep);
    // A docile gun still follows the player with its barrel, but its shot timer stands still.
    if (g.docile) return;
    --g.timer;
    // Both must hold: the wait is over and the barrel is nearly on target. The timer goes on below
    // 0 while the aim catches up, so the shot then follows at once.
    if (g.timer < 1 && std::abs(g.aim - g.target) <= kFireWithin) setState(a, gsFiring);
}

// Smoke every 16 frames; sparks flying off every 4 frames in the first half
// of each 64, one time in two; the stars fade and go as the stun runs out.
void stunned(Actor* a, SentryGun& g) {
    namespace utils = korri::utils;
    g.aim = g.target = kLowestAim;
    const int64_t t = world::state.globalTimer;
    const int32_t w = a->body.w, h = a->body.h;
    if (t % 16 == 0)
        systems::gunfx::puff({a->body.x + utils::randomBelow(w + 1) * 256, a->body.y + utils::randomBelow(h + 1) * 256});
    // The random step is last in the condition, so the generator advances only on frames that
    // could throw a spark.
    if (t % 4 == 0 && !(t & 32) && (utils::prngStep() & 1)) {
        const int32_t rx = utils::randomBelow(w + 1) - w / 2, ry = utils::randomBelow(h + 1) - h / 2;
        const Vec2f centre = {a->body.x + w * 128, a->body.y + h * 128};
        // The speed grows with the distance from the centre: 16 px to the right gives 1024, or 4
        // px a frame outward, with 3 px a frame upward added.
        systems::debris::createSparkDebris({centre.x + rx * 256, centre.y + ry * 256}, {rx * 64, ry * 64 - 768});
    }
    if (g.timer > 0) --g.timer;
    if (!g.daze) return;
    if (g.timer < kDropStarsBelow) {
        dropStars(g);
        return;
    }
    if (g.timer < kFadeStarsBelow) g.daze->state = systems::dazefx::dsBlinking;
    g.daze->x = static_cast<int32_t>(px(a->body.x) + w / 2);
    g.daze->y = static_cast<int32_t>(px(a->body.y) - 8);
}

// ---- the procedures

const char* getName() { return "SentryGun"; }

void create(Actor* a, uint32_t param) {
    SentryGun& g = systems::actors::startData<SentryGun>(a);
    a->body = {a->body.x - 16 * 256, a->body.y - 16 * 256, 32, 32};
    a->flags = kFlags;
    // The bits above the lowest two are the frames between shots: a parameter of 120 gives 30.
    g.fireDelay = param >> 2 & 0x7FFF;
    g.words = prop::spriteWords(kGraphic, 2, param & kFacesRight);
    if (param & kUpsideDown) g.words.attr1 |= 0x2000;
    prop::takeGraphics(g.words, kGraphic, kTileAlign);
    setState(a, gsSweeping);
    g.docile = state.sentryGunsDocile;
}

void destroy(Actor* a) {
    SentryGun& g = of(a);
    dropStars(g);
    prop::giveGraphics(g.words, kGraphic);
}

void suspend(Actor* a) { prop::giveGraphics(of(a).words, kGraphic); }

void resume(Actor* a) {
    SentryGun& g = of(a);
    prop::takeGraphics(g.words, kGraphic, kTileAlign);
    // The tiles just taken do not hold the gun's picture yet, so draw must copy it even if no
    // animation frame starts.
    g.uploadPending = 1;
}

void update(Actor* a) {
    SentryGun& g = of(a);
    // Advanced before the states look at it, so the shot leaves in the same update in which the
    // firing animation ends.
    drune::anims::update(g.anim);
    switch (g.state) {
        case gsSweeping: sweep(a, g); break;
        case gsTracking: track(a, g); break;
        case gsFiring:
            if (prop::animFinished(g.anim)) {
                fire(a, g);
                setState(a, gsTracking);
            }
            break;
        case gsStunned: stunned(a, g); break;
        case gsScripted: g.aim = toward(g.aim, g.target, kScriptStep); break;
        case gsHurt:
            if (prop::animFinished(g.anim)) setState(a, gsTracking);
            break;
        default: break;
    }
}

// The picture: the animation's look (still, the two of firing, hurt) times
// eight, plus the aim's direction.
void draw(Actor* a) {
    SentryGun& g = of(a);
    const uint16_t picture = static_cast<uint16_t>(prop::graphicFrame(g.anim) * 8 + direction(g));
    // A new aim shows only when an animation frame starts or an upload is pending. The copy is
    // made before the screen test, so an off-screen gun scrolls in with the right picture.
    if (g.uploadPending || drune::anims::frameStarts(g.anim)) prop::copyFrame(g.words, kGraphic, picture);
    g.uploadPending = 0;
    const Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>(px(a->body.x)) + 16 - cam.x;
    const int32_t cy = static_cast<int32_t>(px(a->body.y)) + 16 - cam.y;
    if (cx < -16 || cx > 335 || cy < -16 || cy > 195) return;
    prop::putSprite(g.words, cx - 16, cy - 16);
}

void die(Actor* a) {
    namespace utils = korri::utils;
    const Vec2f c = robots::centreOf(a);
    robots::blowUp(c);
    robots::setRespawnDelay(a);
    const auto at = [c](int32_t dx, int32_t dy) { return Vec2f{c.x + dx * 256, c.y + dy * 256}; };
    systems::debris::createSmallPrisonBotDebris(at(0, 3), {-512, -512});
    systems::debris::createSmallPrisonBotDebris(at(3, 0), {utils::randomBelow(513) - 512, -768});
    systems::debris::createSmallPrisonBotDebris(at(0, -3), {utils::randomBelow(513) - 256, -1024});
    systems::debris::createSmallPrisonBotDebris(at(-3, 0), {utils::randomBelow(513), -768});
    systems::debris::createSmallPrisonBotDebris(at(27, 21), {512, -768});
    systems::actors::destroyActor(a);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    SentryGun& g = of(a);
    // Comes before the bullet test, so even an enemy bullet that does no damage ends the gun's
    // docility.
    g.docile = 0;
    if (robots::isEnemyBullet(info->source)) return robots::kHitIgnored;
    setState(a, gsHurt);
    g.health -= info->damage;
    if (g.health > 0) {
        robots::playHurtSound();
        return robots::kHitTaken;
    }
    die(a);
    // The gun is already destroyed here, so only the hit's own data is used.
    if (info->kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
    return robots::kHitDestroyed;
}

}  // namespace

WENDLE_MODULE(563, actors_sentrygun, moduleInit)
WENDLE_MODULE_STATE(actors_sentrygun, state)

constexpr ActorImpl SentryGunImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

SentryGun& dataOf(Actor* a) { return of(a); }

// Stars are dropped on each change, so entering the stun twice cannot leave a first set behind.
// Tracking keeps the timer it finds: the first shot after a sweep waits out what was left of the
// sweep's pause.
void setState(Actor* a, uint8_t s) {
    SentryGun& g = of(a);
    dropStars(g);
    switch (s) {
        case gsSweeping:
            play(g, kAnimStill);
            g.target = 0;
            g.timer = kSweepPause;
            break;
        case gsTracking:
        case gsScripted: play(g, kAnimStill); break;
        case gsFiring:
            play(g, kAnimFiring);
            // Set as the shot begins but counted down only in tracking, so the delay runs from the
            // end of the firing animation.
            g.timer = g.fireDelay;
            break;
        case gsStunned:
            play(g, kAnimStill);
            g.aim = g.target = kLowestAim;
            g.timer = kStunForever;
            if (g.dazeStars) g.daze = systems::dazefx::create();
            break;
        case gsHurt: play(g, kAnimHurt); break;
        default: break;
    }
    g.state = s;
}

void wake(Actor* a) {
    SentryGun& g = of(a);
    // Must be set before setState, which makes the stars only when it is on.
    g.dazeStars = 1;
    setState(a, gsStunned);
    // Must come after setState, which writes the endless stun. From 180 the stars begin to blink
    // on the 101st frame and go on the 159th.
    g.timer = kWakeStun;
}

// Lasts in gsScripted; tracking writes its own target each frame.
void setTarget(Actor* a, int32_t target) { of(a).target = target; }

// Both steps are needed: the flag reaches guns made later, the loop those already there.
void setSentryGunsDocile(bool docile) {
    state.sentryGunsDocile = docile;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &SentryGunImpl) of(a).docile = docile;
}
// A tracking gun goes back to sweeping at its next update; one already firing still lets its shot
// go.
void hidePlayerFromSentryGuns() { state.playerHiddenFromSentryGuns = true; }
void revealPlayerToSentryGuns() { state.playerHiddenFromSentryGuns = false; }
bool sentryGunsDocile() { return state.sentryGunsDocile; }

Vec2i pivotPoint(const Actor* a) {
    const int32_t left = static_cast<int32_t>(px(a->body.x)), top = static_cast<int32_t>(px(a->body.y));
    return {facesRight(of(a)) ? left + 7 : left + a->body.w - 7, top + 12};
}

Vec2i muzzlePoint(const Actor* a) {
    const SentryGun& g = of(a);
    const Vec2i o = kMuzzleOffset[direction(g)];
    const int32_t left = static_cast<int32_t>(px(a->body.x)), top = static_cast<int32_t>(px(a->body.y));
    // With the left edge at 100 and direction 3 the muzzle is at x 129 facing right and 103 facing
    // left.
    return {facesRight(g) ? left + a->body.w - o.x : left + o.x, top + o.y};
}

// The BIOS's arc tangent (a turn is 0x10000) of the point seen from the
// pivot, y up; read below level on the side the gun faces, in 64ths of a
// turn. Upside down the gun aims as its mirror image: a point above the
// pivot reads as the same angle below it, so the barrel (drawn flipped)
// points at it.
int32_t angleToPoint(const Actor* a, Vec2i point) {
    const SentryGun& g = of(a);
    const Vec2i pivot = pivotPoint(a);
    const auto dx = static_cast<int16_t>(point.x - pivot.x);
    auto dy = static_cast<int16_t>(point.y - pivot.y);
    if (upsideDown(g)) dy = static_cast<int16_t>(-dy);
    const int32_t turn = ArcTan2(dx, static_cast<int16_t>(-dy));
    // Level ahead becomes 0 on either side. A point 50 px ahead and 50 px below is an eighth of a
    // turn, so both facings give 8 and the result is 2048.
    const int32_t u = facesRight(g) ? -turn : turn - 0x8000;
    return ((u >> 10) & 63) * 256;
}

bool anyPlayerWithinRange(Actor* a, bool switchTarget) {
    SentryGun& g = of(a);
    if (g.disabled || state.playerHiddenFromSentryGuns) return false;
    if (!world::isMultiplayerMode()) return sees(a, g, 0);
    const bool seen[2] = {sees(a, g, 0), sees(a, g, 1)};
    const int other = g.targetPlayer == 0 ? 1 : 0;
    // The target changes only when the other player alone is seen, so a gun does not waver between
    // two visible players.
    if (switchTarget && seen[other] && !seen[1 - other]) g.targetPlayer = other;
    return seen[0] || seen[1];
}

}  // namespace actors::sentrygun
