/*
 * Rolls a ball along floors, walls and ceilings, round the inside of rooms and the outside of
 * blocks. Each update works out a velocity that presses the ball onto its surface and carries it
 * along, probes the place that velocity leads to, lets turn change the surface, then moves and
 * hurts players. The state names the current surface and the forward flag the sense of rotation;
 * together they choose direction and spin. Two pauses keep a corner from being judged again before
 * the ball has got round it.
 */
#include "actors/creatures/spikyball.h"

#include "actors/bullet.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "systems/multiplayer.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace actors::spikyball {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace world = systems::world;
using creature::approach;
using drune::types::Body;
using systems::actors::dataOf;
using systems::actors::HitInfo;

const char* getName() { return "SpikyBall"; }

// Its spin: forward along floors and ceilings, the other way round on walls,
// and the same reversed for a ball that rolls left.
uint16_t animFor(const SpikyBall& b) {
    const bool wall = b.state == sbWallDown || b.state == sbWallUp;
    if (b.forward) return wall ? gfx::animSpikyBallWall : gfx::animSpikyBallRoll;
    return wall ? gfx::animSpikyBallWallBack : gfx::animSpikyBallRollBack;
}

// Starting an animation only when it differs lets the spin run on, for example from floor to
// ceiling, which share one.
void setupAnim(SpikyBall& b) {
    if (prop::animId(b.anim) != animFor(b)) prop::startAnim(b.anim, animFor(b));
}

// Pressed against its surface (not in the pause after an edge) and rolled
// along it.
void calculateVelocity(SpikyBall& b) {
    // With no press the ball first moves along the new face after an edge, and is pushed against
    // it once the pause is over.
    const int32_t press = b.pushPause > 0 ? 0 : kSpeed;
    // A forward ball goes right on floors, up a wall on its right, left on ceilings and down a
    // wall on its left. On walls this sign picks the side to press toward, not the vertical
    // direction.
    const int32_t d = b.forward ? 1 : -1;
    switch (b.state) {
        case sbFalling:
            b.vel.y += kGravity;
            break;
        case sbFloor:
            b.vel.y = approach(b.vel.y, press, kGravity);
            b.vel.x = approach(b.vel.x, d * kSpeed, kAlong);
            break;
        case sbCeiling:
            b.vel.y = approach(b.vel.y, -press, kGravity);
            b.vel.x = approach(b.vel.x, -d * kSpeed, kAlong);
            break;
        case sbWallDown:
            b.vel.x = approach(b.vel.x, -d * press, kGravity);
            b.vel.y = approach(b.vel.y, kSpeed, kAlong);
            break;
        case sbWallUp:
            b.vel.x = approach(b.vel.x, d * press, kGravity);
            b.vel.y = approach(b.vel.y, -kSpeed, kAlong);
            break;
        default:
            break;
    }
}

// What the eight probe points round the body (as it would stand after this
// frame's move) touch, gathered by side and by corner.
struct Touch {
    // A side gathers its three points, corners included. A corner gathers its own point and the
    // middles of the two sides that meet there, so one probe can count for several fields.
    bool bottom, top, left, right, bottomLeft, bottomRight, topLeft, topRight;
};

Touch feel(const Actor* a, const SpikyBall& b) {
    // The sum is made in 64 bits and then shifted to whole pixels. The last column and row inside
    // the body are found next, so the probes at one less or one more lie just outside it.
    const int64_t l = (int64_t{a->body.x} + b.vel.x) >> 8, t = (int64_t{a->body.y} + b.vel.y) >> 8;
    const int64_t r = l + a->body.w - 1, bot = t + a->body.h - 1;
    const int64_t cx = l + a->body.w / 2, cy = t + a->body.h / 2;
    auto in = [](int64_t x, int64_t y, uint32_t mask) {
        return (world::collidePoint({static_cast<int32_t>(x), static_cast<int32_t>(y)}) & mask) != 0;
    };
    constexpr uint32_t below = world::cfSolid | world::cfOneWay;  // a one-way floor holds it too
    // The bottom corners also feed left and right, so a one-way floor under them counts for those
    // sides as well.
    const bool p1 = in(l - 1, bot + 1, below), p2 = in(r + 1, bot + 1, below);
    const bool p3 = in(l - 1, t - 1, world::cfSolid), p4 = in(r + 1, t - 1, world::cfSolid);
    const bool p5 = in(l - 1, cy, world::cfSolid), p6 = in(r + 1, cy, world::cfSolid);
    const bool p7 = in(cx, t - 1, world::cfSolid), p8 = in(cx, bot + 1, below);
    return {.bottom = p1 || p2 || p8,
            .top = p3 || p4 || p7,
            .left = p1 || p3 || p5,
            .right = p2 || p4 || p6,
            .bottomLeft = p1 || p8 || p5,
            .bottomRight = p2 || p8 || p6,
            .topLeft = p3 || p7 || p5,
            .topRight = p4 || p7 || p6};
}

// The surface ahead takes it on; losing the one it rolls on takes it over
// the edge onto the block's next face.
void turn(SpikyBall& b, const Touch& t) {
    const bool f = b.forward;
    bool ahead = false, held = true;
    Surface next = sbFalling, wrap = sbFalling;
    switch (b.state) {
        case sbFalling:
            // Walls do not catch a falling ball. No new spin is needed, since falling, floor and
            // ceiling share one animation.
            if (t.bottom)
                b.state = sbFloor;
            else if (t.top)
                b.state = sbCeiling;
            return;
        case sbFloor:
            // The corner tested ahead leaves out the points that touch the present surface:
            // rolling right on a floor it looks at the top right, so the floor itself is never
            // taken for a wall.
            ahead = f ? t.topRight : t.topLeft, next = sbWallUp, held = t.bottom, wrap = sbWallDown;
            break;
        case sbCeiling:
            ahead = f ? t.bottomLeft : t.bottomRight, next = sbWallDown, held = t.top, wrap = sbWallUp;
            break;
        case sbWallDown:
            ahead = f ? t.bottomRight : t.bottomLeft, next = sbFloor, held = f ? t.left : t.right, wrap = sbCeiling;
            break;
        case sbWallUp:
            ahead = f ? t.topLeft : t.topRight, next = sbCeiling, held = f ? t.right : t.left, wrap = sbFloor;
            break;
        default:
            // An unknown state lets go, and wrap is still sbFalling, so the ball drops.
            held = false;
            break;
    }
    // A surface ahead wins over a lost one. The pause then stops turn from being called until the
    // ball has had time to reach its new surface.
    if (ahead) {
        b.state = next;
        b.recheckPause = kRecheckPause;
        setupAnim(b);
    } else if (!held) {
        b.state = wrap;
        b.vel = {0, 0};
        b.pushPause = kPushPause;
        b.recheckPause = kRecheckPause;
        // The update has already worked out a velocity for the old face, so it is made afresh
        // here; as the push pause is set, it runs purely along the new one.
        calculateVelocity(b);
        setupAnim(b);
    }
}

// Every damageable player it meets is hurt and knocked away from it, and up
// when the ball comes from below his middle.
void hurtPlayers(Actor* a) {
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body pb = mp::mplayerBody(p);
        if (!mp::mplayerIsDamageable(p) || !prop::overlaps(a->body, pb)) continue;
        mp::mplayerHit(p, {.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = p});
        drune::types::Vec2f& k = mp::mplayerFields(p).knockbackVel;
        k.x = 512 * creature::sign(creature::centreX(pb) - creature::centreX(a->body));
        // When the ball's bottom is not below the player's middle, his vertical knockback is left
        // as it is.
        if (int64_t{a->body.y} + a->body.h * 256 > creature::centreY(pb)) k.y = -768;
    }
}

void create(Actor* a, uint32_t param) {
    SpikyBall& b = systems::actors::startData<SpikyBall>(a);
    // The position given is the centre; moving back 10 px each way puts the 20 px box around it.
    a->body.x -= 10 * 256;
    a->body.y -= 10 * 256;
    a->body.w = a->body.h = 20;
    a->flags = systems::actors::afShootable;
    b.forward = (param & 1) == 0;
    b.state = sbFalling;
    creature::start(b, kSpikyBall, false, animFor(b));
}

void update(Actor* a) {
    SpikyBall& b = dataOf<SpikyBall>(a);
    drune::anims::update(b.anim);
    if (b.pushPause > 0) --b.pushPause;
    if (b.recheckPause > 0) --b.recheckPause;
    calculateVelocity(b);
    // The probes use the velocity just worked out, so this has to come after calculateVelocity and
    // before the moves.
    if (b.recheckPause == 0) turn(b, feel(a, b));
    constexpr uint32_t ground = world::cfSolid | world::cfOneWay;
    // The ball moves along its surface first and presses into it second, so the press acts at the
    // new place: vertical first on walls, horizontal first elsewhere. One-way floors stop vertical
    // moves only.
    if (b.state == sbWallDown || b.state == sbWallUp) {
        world::moveY(a->body, b.vel.y, ground);
        world::moveX(a->body, b.vel.x, world::cfSolid);
    } else {
        world::moveX(a->body, b.vel.x, world::cfSolid);
        world::moveY(a->body, b.vel.y, ground);
    }
    hurtPlayers(a);
}

// Only a crushing hit ends it; shots glance off.
uint32_t hit(Actor* a, const HitInfo* info) {
    if (info->kind == systems::actors::hkKills) {
        const drune::types::Vec2f centre = creature::centreOf(a);
        systems::splatfx::create({centre.x >> 8, centre.y >> 8}, false);
        drune::audio::playSound(creature::kSfxDefeat);
        creature::setRespawnDelay(a, kSpikyBall.respawnDelay);
        systems::actors::destroyActor(a);
        return creature::kHitDefeated;
    }
    // A hit may come without a source, so that is tested before its impl is read. Anything but a
    // bullet gives 0.
    return info->source && info->source->impl == &actors::bullet::BulletImpl ? kGlancesOff : 0;
}

}  // namespace

// The respawnDelay that hit reads is not set here and so keeps the default of Kind.
constexpr creature::Kind kSpikyBall = {
    .graphic = gfx::gfxSpikyBall,
    .spriteOffset = {-16, -16},
    .window = {-16, -16, 335, 195},
};

constexpr ActorImpl SpikyBallImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroy<SpikyBall>,
    .update = update,
    .draw = creature::draw<SpikyBall>,
    .suspend = creature::suspend<SpikyBall>,
    .resume = creature::resume<SpikyBall>,
    .hit = hit,
    .canSpawn = creature::canSpawn,
};

}  // namespace actors::spikyball
