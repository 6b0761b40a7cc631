#include "actors/creatures/bawa.h"

#include <algorithm>

#include "drune/audio/sounds.h"
#include "drune/animdata.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/aiutils.h"

namespace actors::bawa {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace dazefx = systems::dazefx;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::px;
using creature::riddenBy;
using creature::sign;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::HitInfo;
namespace af = systems::actors;

constexpr uint16_t kSfxSpot = 11, kSfxStun = 12, kSfxDrop = 13, kSfxMount = 133;
constexpr uint32_t kGround = world::cfSolid | world::cfOneWay;
constexpr uint32_t kFalling = af::afArmoured;  // dropping or diving
// Probe distances ahead of the patrol, by the animation's entry mod 4.
constexpr int64_t kOffsets[4] = {12, 20, 28, 36};
// The bob of the patrol and the wingbeat of the rise, by animation entry.
constexpr int32_t kPatrolVy[6] = {64, 128, 0, -64, -128, 0};
constexpr int32_t kRiseVy[6] = {-140, -492, -844, -492, -140, 0};

// The alpha is never offered to a ride check, so the riders' paths of the
// bawa are left out of it (no mount test, no rider handling); without a
// spawner record it is defeated as the bawa is (no shard index, no delay).
constexpr Form kForms[4] = {
    {&kBawa, "Bawa", kFlags, kHealth, false, true, false, true, 6, gfx::animBawaSatOn},
    {&kBawaAlpha, "BawaAlpha", kAlphaFlags, kAlphaHealth, false, false, false, false, 5, gfx::animBawaStunned},
    {&kMiniBawa, "MiniBawa", kMiniFlags, kMiniHealth, true, true, false, true, 3, gfx::animBawaSatOn},
    {&kMiniBawaAlpha, "MiniBawaAlpha", kMiniFlags, kMiniHealth, true, false, true, false, 3, gfx::animBawaStunned},
};

bool gainsRideable(const Form& f) { return f.rideable || f.nearestRides; }
bool facingRight(const BawaData& b) { return creature::flipped(b); }
Vec2i centrePx(const Body& b) { return {(b.x >> 8) + b.w / 2, (b.y >> 8) + b.h / 2}; }
Body shifted(const Body& b, int32_t dx, int32_t dy) { return {b.x + dx, b.y + dy, b.w, b.h}; }
void play(uint16_t sfx) { drune::audio::playSound(sfx); }

// The flags a state change gives and takes: the alpha never offers a ride.
void setFlags(Actor* a, const Form& f, uint32_t lose, uint32_t gain) {
    if (!gainsRideable(f)) gain &= ~af::afRideable;
    a->flags = (a->flags & ~lose) | gain;
}

void releaseStars(BawaData& b) { dazefx::destroy(&b.daze); }

// ---- state changes

void enterRise(Actor* a, BawaData& b, const Form& f) {
    b.state = bsRise;
    setFlags(a, f, kFalling, af::afRideable | af::afTakesLandingSpeed);
    prop::startAnim(b.anim, gfx::animBawaRise);
}

void enterPatrol(Actor* a, BawaData& b, const Form& f) {
    b.state = bsPatrol;
    prop::startAnim(b.anim, gfx::animBawaPatrol);
    setFlags(a, f, 0, af::afRideable | af::afTakesLandingSpeed);
    b.mountCount = 0;
    b.vel = {};
}

// Crashed into the ground (or bounced off a full-size player, the small
// forms): dazed for a while, the big ones under stars.
void enterStunned(Actor* a, BawaData& b, const Form& f) {
    b.state = bsStunned;
    b.vel.y = 0;
    b.timer = kStunTime;
    b.mountCount = 0;
    setFlags(a, f, kFalling | af::afTakesLandingSpeed, af::afRideable);
    prop::startAnim(b.anim, gfx::animBawaLand);
    play(kSfxStun);
    if (!f.mini) {
        releaseStars(b);
        b.daze = dazefx::create();
    }
}

void enterSatOn(Actor* a, BawaData& b, const Form& f) {
    if (b.timer < 110) play(kSfxMount);
    b.state = bsSatOn;
    prop::startAnim(b.anim, f.satOnAnim);
    setFlags(a, f, kFalling | af::afTakesLandingSpeed, af::afRideable);
}

void enterBuck(Actor* a, BawaData& b, const Form& f) {
    play(kSfxMount);
    b.state = bsBuck;
    prop::startAnim(b.anim, gfx::animBawaFlap);
    b.vel.x = 0;
    b.timer = kBuckTime;
    setFlags(a, f, af::afTakesLandingSpeed, af::afRideable);
    b.vel.y = std::clamp(b.vel.y, -768, 768);
    ++b.mountCount;
}

// The rider got off a dazed bawa: it lies on, at least a little longer.
void backToStunned(Actor* a, BawaData& b, const Form& f) {
    b.state = bsStunned;
    b.timer = std::max<int64_t>(b.timer, 18);
    prop::startAnim(b.anim, gfx::animBawaStunned);
    b.mountCount = 0;
    setFlags(a, f, kFalling | af::afTakesLandingSpeed, af::afRideable);
}

// ---- riders

// Player p rides it in the full-size form.
bool fullSizeRider(const Actor* a, int p) { return riddenBy(a, p) && !mp::mplayerIsDodaRovwell(p); }
bool anyRider(const Actor* a, bool fullSizeOnly) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (fullSizeOnly ? fullSizeRider(a, p) : riddenBy(a, p)) return true;
    return false;
}
// Who counts as its rider: the big ones feel only a full-size player, the
// small forms anyone.
bool hasRider(const Actor* a, const Form& f) { return anyRider(a, !f.mini); }

bool mountable(uint8_t s) { return s == bsPatrol || s == bsWindUp || s == bsRise; }

// The bawa picks up a player landing on it (beside the player's own ride
// check). Under a ceiling that keeps the player from being lifted the bawa
// is pushed down instead, and dazed when that is blocked too.
void mountTest(Actor* a, BawaData& b, const Form& f, int p) {
    if (b.mountCooldown > 0) {
        --b.mountCooldown;
        return;
    }
    if (!mp::mplayerIsAffectable(p) || mp::mplayerVel(p).y < -512) return;
    if (!(a->flags & af::afRideable) || riddenBy(a, p) || !mountable(b.state)) return;
    const Body pb = mp::mplayerBody(p);
    const int64_t feet = int64_t{pb.y} + pb.h * 256, top = b.rideTop * 256;
    if (feet < top || feet > top + (f.mini ? 768 : 1280)) return;
    if (pb.x > int64_t{a->body.x} + a->body.w * 256 || a->body.x > int64_t{pb.x} + pb.w * 256) return;
    b.mountCooldown = kMountCooldown;
    mp::mplayerSetRide(p, a, static_cast<int32_t>(b.rideTop));
    const Body lifted = mp::mplayerBody(p);
    if (lifted.y <= (b.rideTop - lifted.h) * 256) return;
    const int32_t down = lifted.y + lifted.h * 256 - a->body.y;
    if (world::moveY(a->body, down, kGround) & kGround) enterStunned(a, b, f);
}

// A rider's weight: a big bawa bucks (or, dazed, is sat on); a small one
// is pressed flat by a full-size player while it rests on something.
void noticeRiders(Actor* a, BawaData& b, const Form& f, bool supported) {
    if (!hasRider(a, f) || b.state == bsSatOn || b.state == bsBuck || b.state == bsSquash) return;
    if (f.mini && supported && anyRider(a, true)) {
        b.state = bsSquash;
        b.timer = kSquashTime;
    } else if (b.state == bsStunned) {
        enterSatOn(a, b, f);
    } else {
        enterBuck(a, b, f);
    }
}

// One frame of being pressed flat: the riders sink with it. Answers whether
// it is gone.
bool squash(Actor* a, BawaData& b) {
    if (b.timer <= 0) {
        die(a);
        return true;
    }
    if (b.timer < kSquashTime) {
        for (int p = 0; p < mp::mplayerCount(); ++p)
            if (riddenBy(a, p)) world::moveY(mp::mplayerBodyRef(p), 256, kGround);
        a->body.y += 256;
        b.squashScale = static_cast<int32_t>(36 * b.timer);
    }
    --b.timer;
    return false;
}

// ---- the states

bool spotted(const Actor* a, const Form& f, int p) {
    const Vec2i c = centrePx(a->body), pc = centrePx(mp::mplayerBody(p));
    const int32_t left = f.mini ? 9 : 16, right = f.mini ? 8 : 15;
    return pc.x >= c.x - left && pc.x <= c.x + right && pc.y >= c.y + 20 && pc.y <= c.y + 99 && !mp::mplayerIsDead(p);
}

void windUp(BawaData& b) {
    b.state = bsWindUp;
    b.timer = kWindUpTime;
    prop::startAnim(b.anim, gfx::animBawaFlap);
    b.vel = {};
    play(kSfxSpot);
}

void turn(BawaData& b) { b.words.attr1 ^= prop::kHFlip; }

void patrol(Actor* a, BawaData& b, const Form& f) {
    const bool right = facingRight(b);
    b.vel.x = approach(b.vel.x, right ? 192 : -192, 12);
    const int64_t entry = b.anim.frame;
    b.vel.y = kPatrolVy[entry % 6];
    const int32_t ahead = right ? 1 : -1;
    if (world::collide(shifted(a->body, ahead * 16 * 256, 0)) != 0 ||
        aiutils::insideObstructiveActor(centreX(a->body) + ahead * kOffsets[entry % 4] * 256, centreY(a->body)))
        turn(b);
    // The big ones leave players alone while a script runs and stop at the
    // first they see; a small one winds up again for every player it sees.
    if (!f.mini && systems::cutscene::scriptInProgress()) return;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!spotted(a, f, p)) continue;
        windUp(b);
        if (!f.mini) return;
    }
}

void fall(BawaData& b) { b.vel.y = std::min(b.vel.y + 102, 1024); }

// The stars of a dazed big bawa: blinking toward the end, gone at the last.
void dazeStep(BawaData& b) {
    if (!b.daze) return;
    if (b.timer < 22)
        releaseStars(b);
    else if (b.timer < 80)
        b.daze->state = dazefx::dsBlinking;
}

void stunned(Actor* a, BawaData& b, const Form& f, bool supported) {
    if (f.mini) {
        b.vel.x = approach(b.vel.x, 0, 16);
        b.vel.y = supported ? 0 : b.vel.y + 32;
    } else {
        b.vel.x = approach(b.vel.x, 0, 64);
        b.vel.y = 0;
    }
    if (prop::animId(b.anim) == gfx::animBawaLand && prop::animFinished(b.anim))
        anims::change(b.anim, zudoAnimData[gfx::animBawaStunned]);
    if (b.timer <= 0) {
        enterRise(a, b, f);
        return;
    }
    --b.timer;
    dazeStep(b);
}

void satOn(Actor* a, BawaData& b, const Form& f) {
    b.vel.y = 0;
    b.vel.x = approach(b.vel.x, 0, 51);
    if (b.timer > 0) {
        --b.timer;
        dazeStep(b);
    }
    if (!hasRider(a, f)) backToStunned(a, b, f);
}

void rise(Actor* a, BawaData& b, const Form& f) {
    const bool ceiling = world::collide(shifted(a->body, 0, -6 * 256)) & world::cfSolid;
    if (centrePx(a->body).y < b.homeY + 3 || ceiling) {
        enterPatrol(a, b, f);
        return;
    }
    b.vel.x = 0;
    b.vel.y = kRiseVy[b.anim.frame % 6];
}

// Bucking: hovering the first time, sinking 1 px a frame from the second
// mount on; then the dive with its rider, or back up without one.
void buck(Actor* a, BawaData& b, const Form& f) {
    b.vel.x = approach(b.vel.x, 0, 64);
    if (b.mountCount < 2)
        b.vel.y = approach(b.vel.y, 0, 64);
    else if (b.vel.y <= 0)
        b.vel.y = 25;
    else
        b.vel.y = approach(b.vel.y, 256, 25);
    if (--b.timer > 0) return;
    if (hasRider(a, f)) {
        b.state = bsDive;
        prop::startAnim(b.anim, gfx::animBawaDive);
        setFlags(a, f, af::afRideable, kFalling);
        play(kSfxDrop);
    } else {
        enterRise(a, b, f);
    }
}

void stateStep(Actor* a, BawaData& b, const Form& f, bool supported) {
    const bool script = systems::cutscene::scriptInProgress();
    switch (b.state) {
        case bsPatrol:
            patrol(a, b, f);
            break;
        case bsWindUp:
            if (--b.timer > 0) break;
            b.state = bsDrop;
            prop::startAnim(b.anim, gfx::animBawaDrop);
            setFlags(a, f, af::afRideable, kFalling);
            play(kSfxDrop);
            break;
        case bsDrop:
            if (script) {
                enterRise(a, b, f);
            } else if (prop::animId(b.anim) == gfx::animBawaDrop) {
                b.vel.y += 128;
                if (prop::animFinished(b.anim)) prop::startAnim(b.anim, gfx::animBawaFall);
            } else {
                fall(b);
            }
            break;
        case bsDive:
            if (script)
                enterRise(a, b, f);
            else
                fall(b);
            break;
        case bsStunned:
            stunned(a, b, f, supported);
            break;
        case bsSatOn:
            satOn(a, b, f);
            break;
        case bsRise:
            rise(a, b, f);
            break;
        case bsHurtGround:
        case bsHurtAir:
            b.vel.x = approach(b.vel.x, 0, 64);
            b.vel.y += 64;
            if (--b.timer <= 0) enterRise(a, b, f);
            break;
        case bsBuck:
            buck(a, b, f);
            break;
        default:
            break;
    }
}

bool falling(uint8_t s) { return s == bsDrop || s == bsDive || s == bsHurtAir || s == bsBuck; }

// Met the ground (or a crate carried it) while falling: dazed, or in acid
// back up, and dead when it was bucking a rider into it. Answers whether it
// is gone.
bool land(Actor* a, BawaData& b, const Form& f) {
    const uint32_t under = world::collide(shifted(a->body, 0, b.vel.y));
    b.vel.y = 0;
    if (!(under & world::cfLiquid)) {
        enterStunned(a, b, f);
    } else if (b.state == bsBuck && f.diesInAcid) {
        touchAcid(a);
        return true;
    } else {
        enterRise(a, b, f);
    }
    return false;
}

// The hurt box, pixels, as left, top, right, bottom edges.
struct Box {
    int64_t left, top, right, bottom;
};

Box hurtBoxFor(const Actor* a, const Form& f, int p) {
    const int64_t x = px(a->body.x), y = px(a->body.y), w = a->body.w, h = a->body.h;
    Box box = {x + 1, y + (f.mini ? 4 : 3), x + w - 1, y + h - (f.mini ? 0 : 4)};
    const Body pb = mp::mplayerBody(p);
    if (creature::shieldUp(p) && px(pb.y) + pb.h >= y + h - (f.mini ? 1 : 5)) {
        box.left = x - 3;
        box.right = x + w + 3;
    }
    return box;
}

bool touches(const Box& box, const Body& pb) {
    const int64_t l = px(pb.x), t = px(pb.y);
    return l < box.right && box.left < l + pb.w && t < box.bottom && box.top < t + pb.h;
}

// The bite: a raised shield throws the bawa back 2 px a frame, the player is
// hurt and knocked away and up.
void bitePlayer(Actor* a, BawaData& b, int p, int d) {
    if (!mp::mplayerIsDamageable(p)) return;
    if (creature::shieldUp(p)) b.vel.x = -512 * d;
    mp::mplayerHit(p, {.kind = af::hkHurts, .source = a, .damage = 1, .player = p});
    mp::mplayerFields(p).knockbackVel = {512 * d, -768};
}

bool hurtsOnContact(uint8_t s) { return s == bsPatrol || s == bsWindUp || s == bsDrop || s == bsRise; }

// Riders are carried along; anyone else who touches it in flight may be hurt.
void touchPlayers(Actor* a, BawaData& b, const Form& f, Vec2i moved) {
    const bool calm = b.state == bsStunned || b.state == bsSatOn || b.state == bsBuck;
    if (calm)
        b.contactCooldown = kContactCooldown;
    else if (b.contactCooldown > 0)
        --b.contactCooldown;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (riddenBy(a, p)) {
            mp::mplayerMoveBy(p, {moved.x * 256, moved.y * 256});
            continue;
        }
        if (!mp::mplayerIsAffectable(p) || b.contactCooldown != 0 || !hurtsOnContact(b.state)) continue;
        const Body pb = mp::mplayerBody(p);
        if (!touches(hurtBoxFor(a, f, p), pb)) continue;
        const int d = sign(centreX(pb) - centreX(a->body));
        if (!f.mini || mp::mplayerIsDodaRovwell(p)) {
            bitePlayer(a, b, p, d);
        } else if (b.state == bsDrop) {
            // A full-size player is too big for it: it bounces off, dazed.
            enterStunned(a, b, f);
            b.vel = {-512 * d, -384};
        }
    }
}

// ---- the slots

void start(Actor* a, BawaData& b, const Form& f, bool faceRight) {
    a->flags = f.flags;
    b.health = f.health;
    b.state = bsPatrol;
    b.homeY = static_cast<int32_t>(px(a->body.y));
    if (f.mini) {
        a->body.x -= 6 * 256;
        a->body.y -= 6 * 256;
        a->body.w = a->body.h = 12;
    } else {
        ++b.homeY;
        a->body.x -= 8 * 256;
        a->body.y -= 11 * 256;
        a->body.w = 16;
        a->body.h = 24;
    }
    b.rideTop = px(a->body.y) + 1;
    creature::start(b, *f.shape, faceRight, gfx::animBawaPatrol);
}

// A big bawa starts facing the player.
template <class T>
void createBig(Actor* a, uint32_t) {
    const bool faceRight = centrePx(mp::mplayerBody(0)).x > px(a->body.x);
    start(a, af::startData<T>(a), formOf(a), faceRight);
}
// A small one faces as the big one did (bit 0).
template <class T>
void createSmall(Actor* a, uint32_t param) {
    start(a, af::startData<T>(a), formOf(a), (param & 1) != 0);
}

void update(Actor* a) {
    BawaData& b = dataOf(a);
    const Form& f = formOf(a);
    b.rideTop = getRideTop(a);
    const bool carried = (a->flags & af::afCarried) != 0;
    a->flags &= ~af::afCarried;
    const bool supported = f.mini && ((world::collide(shifted(a->body, 0, 256)) & kGround) || carried);
    if (f.nearestRides) creature::rideableByNearest(a);
    if (f.rideable)
        for (int p = 0; p < mp::mplayerCount(); ++p) mountTest(a, b, f, p);
    if (f.rideable || f.nearestRides) noticeRiders(a, b, f, supported);
    if (b.state == bsSquash) {
        squash(a, b);
        return;
    }
    stateStep(a, b, f, supported);

    const Vec2i before = {a->body.x >> 8, a->body.y >> 8};
    world::ConveyorPush push = {0, 0};
    if (b.state == bsStunned || b.state == bsSatOn) push = world::getConveyorVel(a->body, b.vel.y);
    if (world::moveX(a->body, b.vel.x + push.push * 256, world::cfSolid) & world::cfSolid) b.vel.x = 0;
    const uint32_t met = world::moveY(a->body, b.vel.y + push.kind * 256, kGround);
    if (((met & kGround) || carried) && falling(b.state) && land(a, b, f)) return;

    b.words.attr2 = (b.words.attr2 & ~prop::kPriorityMask) |
                    prop::priorityBits((met & world::cfBehindForeground) ? 3 : 2);
    if (b.daze) {
        const Vec2i c = centrePx(a->body);
        b.daze->x = c.x - (facingRight(b) ? 1 : 0);
        b.daze->y = c.y - 9;
    }
    touchPlayers(a, b, f, {(a->body.x >> 8) - before.x, (a->body.y >> 8) - before.y});
    anims::update(b.anim);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    BawaData& b = dataOf(a);
    const Form& f = formOf(a);
    b.health -= info->damage;
    if (b.health <= 0) {
        if (!f.mini) return creature::defeat(a, *f.shape, *info);
        die(a);
        if (info->kind <= af::hkDrill) accolades::incKillsStat(static_cast<int>(info->player));
        return creature::kHitDefeated;
    }
    creature::playImpactSound();
    anims::change(b.anim, zudoAnimData[creature::nextHurtAnim(b, *f.shape)]);
    const Body from = info->source ? info->source->body : mp::mplayerBody(static_cast<int>(info->player));
    const int d = sign(centreX(a->body) - centreX(from));
    const bool grounded = b.state == bsStunned || world::collide(shifted(a->body, 0, 256)) != 0;
    b.state = grounded ? bsHurtGround : bsHurtAir;
    b.timer = kHurtTime;
    a->flags &= ~af::afRideable;
    b.vel.x += 512 * d;
    b.vel.y -= 256;
    if (d < 0)
        b.words.attr1 |= prop::kHFlip;
    else
        b.words.attr1 &= ~prop::kHFlip;
    releaseStars(b);
    if (!f.mini) creature::offerCapture(a, b, *f.shape);
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    BawaData& b = dataOf(a);
    creature::destroyGraphics(a, b, *formOf(a).shape);
    releaseStars(b);
    creature::dropRiders(a);
}
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), *formOf(a).shape); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), *formOf(a).shape); }

// Pressed flat, a small one is drawn widened and flattened about its centre.
void draw(Actor* a) {
    BawaData& b = dataOf(a);
    const creature::Kind& k = *formOf(a).shape;
    if (b.state != bsSquash) {
        creature::drawSprite(a, b, k);
        return;
    }
    prop::copyFrameWhenStarted(b.words, k.graphic, b.anim);
    const auto& cam = drune::systems::camera::cameraOffset;
    const Vec2i c = centrePx(a->body);
    const int32_t x = c.x - cam.x, y = c.y - cam.y;
    if (x < k.window.left || x > k.window.right || y < k.window.top || y > k.window.bottom) return;
    const int32_t s = b.squashScale, wide = 512 - s;
    const int32_t mat[4] = {wide ? 65536 / wide : 32767, 0, 0, s ? 65536 / s : 32767};
    prop::SpriteWords w = b.words;
    w.attr0 = (w.attr0 & ~prop::kAffineDoubleSize) | 0x100u;
    prop::putAffineSprite(w, x + k.spriteOffset.x, y + k.spriteOffset.y, mat);
}

void getRideHitbox(Actor* a, int64_t box[5]) {
    box[0] = px(a->body.x) - 3;
    box[1] = getRideTop(a);
    box[2] = px(a->body.x) + a->body.w + 3;
    box[3] = box[1] + 10;
    box[4] = dataOf(a).rideTop;
}

const char* bawaName() { return kForms[0].name; }
const char* alphaName() { return kForms[1].name; }
const char* miniName() { return kForms[2].name; }
const char* miniAlphaName() { return kForms[3].name; }

}  // namespace

BawaData& dataOf(Actor* bawa) {
    const ActorImpl* impl = bawa->impl;
    if (impl == &BawaAlphaImpl) return af::dataOf<BawaAlpha>(bawa);
    if (impl == &MiniBawaImpl) return af::dataOf<MiniBawa>(bawa);
    if (impl == &MiniBawaAlphaImpl) return af::dataOf<MiniBawaAlpha>(bawa);
    return af::dataOf<Bawa>(bawa);
}

const Form& formOf(const Actor* bawa) {
    const ActorImpl* impl = bawa->impl;
    return impl == &BawaAlphaImpl ? kForms[1] : impl == &MiniBawaImpl ? kForms[2] : impl == &MiniBawaAlphaImpl ? kForms[3] : kForms[0];
}

int64_t getRideTop(Actor* bawa) {
    const uint8_t s = dataOf(bawa).state;
    const bool resting = s == bsStunned || s == bsSatOn || s == bsSquash;
    return px(bawa->body.y) + (resting ? formOf(bawa).restingTop : 1);
}

void touchAcid(Actor* bawa) {
    if (!formOf(bawa).mini) {
        const HitInfo acid = {.kind = af::hkShot, .source = nullptr, .damage = 999, .player = 0};
        hit(bawa, &acid);
        return;
    }
    dataOf(bawa).health -= 999;
    die(bawa);
    accolades::incKillsStat(0);
}

void die(Actor* mini) {
    creature::setRespawnDelay(mini, creature::respawnDelayOf(mini, *formOf(mini).shape));
    const Vec2f c = creature::centreOf(mini);
    systems::debris::createMiniSplat({c.x, c.y - 4 * 256});
    drune::audio::playSound(creature::kSfxDefeat);
    systems::actors::destroyActor(mini);
}

namespace {
constexpr Vec2i kBigSprite = {-16, -19};
constexpr creature::Window kBigWindow = {-16, -13, 335, 198};
constexpr Vec2i kSmallSprite = {-8, -10};
constexpr creature::Window kSmallWindow = {-8, -5, 327, 189};
}  // namespace

constexpr creature::Kind kMiniBawa = {
    .graphic = gfx::gfxMiniBawa, .spriteOffset = kSmallSprite, .window = kSmallWindow,
    .hurtAnims = {gfx::animBawaHurtA, gfx::animBawaHurtB}, .hurtState = bsHurtAir, .hurtTime = kHurtTime,
};
constexpr creature::Kind kMiniBawaAlpha = {
    .graphic = gfx::gfxMiniBawaAlpha, .spriteOffset = kSmallSprite, .window = kSmallWindow,
    .hurtAnims = {gfx::animBawaHurtA, gfx::animBawaHurtB}, .hurtState = bsHurtAir, .hurtTime = kHurtTime,
};
constexpr creature::Kind kBawa = {
    .graphic = gfx::gfxBawa, .spriteOffset = kBigSprite, .window = kBigWindow,
    .hurtAnims = {gfx::animBawaHurtA, gfx::animBawaHurtB}, .hurtState = bsHurtAir, .hurtTime = kHurtTime,
    .species = 1, .drop = actors::shard::drop4Shards,
    .shrinking = {.bigGraphic = gfx::gfxBawa, .smallGraphic = gfx::gfxMiniBawa, .smallKind = &MiniBawaImpl},
    .shrinkDy = -2,
};
constexpr creature::Kind kBawaAlpha = {
    .graphic = gfx::gfxBawaAlpha, .spriteOffset = kBigSprite, .window = kBigWindow,
    .hurtAnims = {gfx::animBawaHurtA, gfx::animBawaHurtB}, .hurtState = bsHurtAir, .hurtTime = kHurtTime,
    .species = 4, .drop = actors::shard::drop4Shards,
    .shrinking = {.bigGraphic = gfx::gfxBawaAlpha, .smallGraphic = gfx::gfxMiniBawaAlpha, .smallKind = &MiniBawaAlphaImpl},
    .shrinkDy = -2,
};

namespace {
// The big kinds' table (spawned, captured, shrunk) and the small kinds'.
template <class T>
constexpr ActorImpl bigTable(const char* (*name)()) {
    return {.getName = name, .create = createBig<T>, .destroy = destroy, .update = update, .draw = draw,
            .suspend = suspend, .resume = resume, .hit = hit, .getRideHitbox = getRideHitbox,
            .canSpawn = creature::canSpawn, .shrink = creature::shrink<T>, .capture = creature::capture<T>};
}
template <class T>
constexpr ActorImpl smallTable(const char* (*name)()) {
    return {.getName = name, .create = createSmall<T>, .destroy = destroy, .update = update, .draw = draw,
            .suspend = suspend, .resume = resume, .hit = hit, .getRideHitbox = getRideHitbox};
}
}  // namespace

constexpr ActorImpl BawaImpl = bigTable<Bawa>(bawaName);
constexpr ActorImpl BawaAlphaImpl = bigTable<BawaAlpha>(alphaName);
constexpr ActorImpl MiniBawaImpl = smallTable<MiniBawa>(miniName);
constexpr ActorImpl MiniBawaAlphaImpl = smallTable<MiniBawaAlpha>(miniAlphaName);

}  // namespace actors::bawa
