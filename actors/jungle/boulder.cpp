/*
 * Moves a boulder through emerging, falling and rolling, and ends it in a burst of debris. update
 * adds gravity, runs the movement of the current state, then turns the picture, hits other actors
 * and last deals with the players. That last step compares the position from before the move with
 * the new one, to tell downward motion and to push a player along. A burst destroys the actor and
 * leaves update at once, so no later step touches it. The rumble and the roll sound last until
 * destroy, while the graphics are also given back during a suspend.
 */
#include "actors/jungle/boulder.h"

#include <algorithm>
#include <cstdlib>

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/utils.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::boulder {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace audio = drune::audio;
namespace rumbler = drune::systems::rumbler;
namespace camera = drune::systems::camera;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxBoulder;
constexpr uint16_t kRocksGraphic = 332;
constexpr int64_t kFrames = 5;
constexpr int32_t kGravity = 32;
constexpr uint32_t kHurtByBoulders = 1u << 5;  // actors a boulder crushes
constexpr int32_t kSpinAt = 653;
// Positions and velocities are in 256ths of a pixel, while body widths and heights are in whole
// pixels.
constexpr int32_t kPx = 256;

struct Boulder {
    static constexpr const ActorImpl* kind = &BoulderImpl;

    Vec2f vel{};
    uint64_t reserved = 0;
    int64_t state = bsEmerging;
    int32_t spinCarry = 0;
    int64_t frame = 0;
    int64_t spinStep = 0;
    prop::SpriteWords words{};
    bool wallHit = false;
    audio::SoundInstance rollSound = 0;
    int64_t timer = kEmergeTime;
    rumbler::Rumble* rumble = nullptr;
};

const char* getName() { return "Boulder"; }

bool flipped(const Boulder& b) { return (b.words.attr1 & prop::kHFlip) != 0; }
int32_t sign(int64_t v) { return (v > 0) - (v < 0); }
// Half a width in 256ths is w * 128: a width of 26 gives 3328, which is 13 pixels.
int64_t centreX(const Body& b) { return int64_t{b.x} + b.w * 128; }
int64_t centreY(const Body& b) { return int64_t{b.y} + b.h * 128; }
int64_t bottomOf(const Body& b) { return int64_t{b.y} + b.h * kPx; }

void create(Actor* actor, uint32_t param) {
    Boulder& b = systems::actors::startData<Boulder>(actor);
    // The spawn point is the centre, so the corner moves back by half of 26 pixels.
    actor->body.x -= 13 * kPx;
    actor->body.y -= 13 * kPx;
    actor->body.w = actor->body.h = 26;
    actor->layer = 100;
    // Boulders in a row start at different turns.
    const uint8_t noise = drune::utils::nextNoise8();
    b.frame = noise & 3;
    b.spinStep = noise & 1;
    b.words = prop::spriteWords(kGraphic, 3, param & 1);
    prop::takeGraphics(b.words, kGraphic, 4);
    b.rumble = rumbler::createRumble(-1);
}

void destroy(Actor* actor) {
    Boulder& b = dataOf<Boulder>(actor);
    audio::cancel(b.rollSound);
    b.rollSound = 0;
    prop::giveGraphics(b.words, kGraphic);
    rumbler::destroyRumble(b.rumble);
}

void burst(Actor* actor, Boulder& b) {
    const Body& body = actor->body;
    const int32_t cx = static_cast<int32_t>(centreX(body)), cy = static_cast<int32_t>(centreY(body));
    // The parity of the global timer decides which two pieces inherit the boulder's own vertical
    // speed and which two fly up at 768: right and bottom inherit on even ticks, left and top on
    // odd ones.
    const bool even = (world::state.globalTimer & 1) == 0;
    const int32_t vy1 = even ? b.vel.y : -768, vy2 = even ? -768 : b.vel.y;
    namespace u = korri::utils;
    systems::debris::createRumblyJungleDebris({cx + 10 * kPx, cy}, {u::randomBelow(257) + 256, vy1}, kRocksGraphic);
    systems::debris::createRumblyJungleDebris({cx - 10 * kPx, cy}, {u::randomBelow(257) - 512, vy2}, kRocksGraphic);
    systems::debris::createRumblyJungleDebris({cx, cy - 10 * kPx}, {u::randomBelow(513) - 256, vy2}, kRocksGraphic);
    systems::debris::createRumblyJungleDebris({cx, cy + 10 * kPx}, {u::randomBelow(513) - 256, vy1}, kRocksGraphic);
    // Set when a rolling boulder was stopped by a solid, so one that simply drops onto flat ground
    // throws just the four pieces above.
    if (b.wallHit)
        for (int i = 0; i < 3; ++i) {
            const int32_t x = body.x + 5 * kPx + u::randomBelow((body.w - 9) * kPx);
            systems::debris::createSmallRumblyJungleDebris({x, cy}, {u::randomBelow(1281) - 640, u::randomBelow(769) - 768},
                                                           kRocksGraphic);
        }
    audio::playSound(sfxBurst);
    rumbler::quickRumble(192, 51, 5, 0, -1);
    systems::actors::destroyActor(actor);
}

// Camera shake, rumble and the roll's volume by the nearest player's distance.
void nearness(const Actor* actor, Boulder& b) {
    int64_t d = 0;
    int64_t best = -1;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const Body p = mp::mplayerBody(i);
        const int64_t dx = centreX(p) - centreX(actor->body), dy = centreY(p) - centreY(actor->body);
        // The nearest player is chosen by squared distance in whole pixels, but the strength below
        // uses the sum of the horizontal and vertical distances.
        const int64_t sq = (dx >> 8) * (dx >> 8) + (dy >> 8) * (dy >> 8);
        if (best < 0 || sq < best) {
            best = sq;
            d = std::llabs(dx) + std::llabs(dy);
        }
    }
    // From 256 pixels on, the sound is muted rather than cancelled, so it can be heard again when
    // a player comes closer. The camera shake is left as it is.
    if (d > 65535) {
        audio::setVolume(b.rollSound, 0);
        return;
    }
    // Runs from 256 at no distance down to 0. At 128 pixels d is 32768 and c is 128, giving a
    // shake of 512, a rumble of 102 and a volume of 128.
    const int32_t c = static_cast<int32_t>((65536 - d) >> 8);
    camera::shakeAmount = 4 * c;
    camera::shakeDecay = 128;
    rumbler::setRumble(b.rumble, (c * 204) >> 8, 25, 0, 0);
    audio::setVolume(b.rollSound, c);
}

void spin(Boulder& b) {
    if (b.spinStep == 0) {
        b.spinStep = 1;
        // The frames run forward when flip and leftward motion agree, so an unflipped boulder
        // going right steps forward. Backward adds 4 modulo 5, which takes frame 0 to 4 without a
        // negative remainder.
        const bool forward = flipped(b) == (b.vel.x < 0);
        b.frame = (b.frame + (forward ? 1 : kFrames - 1)) % kFrames;
    } else if (b.spinStep == 1) {
        // Speed adds up until it reaches kSpinAt. With vel.x 300 and vel.y 0 the first sum is 600
        // and 588 is carried; the next is 1188, so the following update turns the frame. That is
        // one frame in three updates; two is the fastest.
        const int32_t s = std::abs(b.vel.y) + 2 * std::abs(b.vel.x) + b.spinCarry;
        if (s >= kSpinAt) {
            b.spinCarry = 0;
            b.spinStep = 0;
        } else {
            b.spinCarry = std::max(s - 12, 0);
        }
    } else {
        --b.spinStep;
    }
}

void hitActors(Actor* actor) {
    const systems::actors::HitInfo info{.kind = systems::actors::hkHurts, .source = actor, .damage = 99, .player = 0};
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        // A target needs the flag and also a hit procedure, because the call below goes through
        // that pointer.
        if (a == actor || !(a->flags & kHurtByBoulders) || !a->impl || !a->impl->hit) continue;
        if (prop::overlaps(a->body, actor->body)) a->impl->hit(a, &info);
    }
}

void players(Actor* actor, const Boulder& b, int32_t startX, int32_t startY) {
    const Body& body = actor->body;
    const int64_t bottom = bottomOf(body);
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        mp::PlayerFields p = mp::mplayerFields(i);
        if (!prop::overlaps(p.body, body)) continue;
        const int32_t d = sign(centreX(p.body) - centreX(body));
        if (mp::mplayerIsDamageable(i)) {
            // A boulder that is not rolling counts as coming from above while its bottom is higher
            // than the player's.
            if (b.state != bsRolling && bottom < bottomOf(p.body)) {
                // Landing on the player: pushed down, crushed against the floor.
                p.vel.y = std::max(p.vel.y, 0);
                // The push covers the overlap but at most 12 pixels an update: an overlap of 20
                // pixels pushes by 12.
                const int64_t overlap = bottom - p.body.y;
                world::moveY(p.body, static_cast<int32_t>(std::min<int64_t>(overlap, 12 * kPx)), 3);
                const bool down = body.y > startY;
                // The crush needs a point 6 pixels above the boulder's bottom to lie within the
                // player's height, and a sideways overlap measured with the boulder one pixel
                // narrower on both sides. A graze at the edge therefore does not kill.
                const int64_t mark = bottom - 6 * kPx;
                const bool within = mark >= p.body.y && mark <= bottomOf(p.body) &&
                                    body.x + kPx < int64_t{p.body.x} + p.body.w * kPx &&
                                    int64_t{body.x} + (body.w - 1) * kPx > p.body.x;
                if (p.onFloor && down && within) mp::mplayerDie(i, systems::player::dkFlattened, actor);
            } else if (b.state == bsRolling && p.onFloor) {
                p.knockbackVel.x = 512 * d;
                p.body.y += 6 * kPx;
                mp::mplayerDie(i, systems::player::dkFlattened, actor);
            } else {
                // Reached by an airborne player touching a rolling boulder, or by one whose bottom
                // is no lower than that of a falling or emerging boulder. Both are knocked away
                // from its centre.
                mp::mplayerHit(i, {.kind = systems::actors::hkHurts, .source = actor, .damage = 1, .player = 0});
                p.knockbackVel.x = 768 * d;
            }
        }
        // The product is 1 only when the player is on the side the boulder is rolling towards.
        if (b.state == bsRolling && d * sign(b.vel.x) >= 1 && mp::mplayerIsAffectable(i)) {
            // Both positions are cut to whole pixels before subtracting, so going from 511 to 512
            // counts as one pixel although it moved by one 256th.
            const int32_t moved = (body.x >> 8) - (startX >> 8);
            if (moved != 0 && (world::moveX(p.body, moved * kPx, 1) & world::cfSolid))
                mp::mplayerDie(i, systems::player::dkPlain, actor);
        }
    }
}

void update(Actor* actor) {
    Boulder& b = dataOf<Boulder>(actor);
    Body& body = actor->body;
    const int32_t startX = body.x, startY = body.y;
    // Sampled before any movement, so landing and rolling below both judge the ground under the
    // starting position.
    const int64_t tilt = aiutils::tiltUnder(body);
    b.vel.y += kGravity;
    if (b.state == bsEmerging) {
        // Moved directly, without collision, since the boulder starts inside the scenery. It comes
        // loose when it is clear of solids or when the timer runs out.
        body.y += b.vel.y;
        if (--b.timer <= 0 || !(world::collide(body) & world::cfSolid)) {
            b.state = bsFalling;
            b.words.attr2 = (b.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(1);
        }
    } else if (b.state == bsFalling) {
        const int32_t vy = b.vel.y;
        // One of the two moveY calls runs. Only contact on the way down counts as landing; the
        // result of an upward move is ignored.
        const bool landed = vy > 0 && world::moveY(body, vy, 3) != 0;
        if (!landed && vy <= 0) world::moveY(body, vy, 3);
        if (landed) {
            if (tilt != 0) {
                b.state = bsRolling;
                b.vel.y = 0;
                audio::playSound(sfxRollStart);
                // A boulder stopped by a wall can fall onto a slope and roll again, so the earlier
                // sound is cancelled before its handle is replaced.
                audio::cancel(b.rollSound);
                b.rollSound = audio::playSoundRaw(sfxRoll);
            } else {
                // vy is positive here, so the result is negative: 512 becomes -306. burst hands
                // this upward speed to two of its pieces.
                b.vel.y = (vy * -153) >> 8;
                if (b.vel.y <= 0) return burst(actor, b);
            }
        }
    } else {
        nearness(actor, b);
        // Looks one pixel further down than the fall itself, so the slope adds speed only while
        // there is ground beneath. A tilt of -3 adds -12.
        if (world::collideY(body, b.vel.y + 256) & (world::cfSolid | world::cfOneWay)) b.vel.x += static_cast<int32_t>(4 * tilt);
        if (world::moveX(body, b.vel.x, 1) & world::cfSolid) {
            b.vel.x = 0;
            b.state = bsFalling;
            b.wallHit = true;
        }
        if (b.vel.y > 0 && world::moveY(body, b.vel.y, 3)) {
            // Going downhill, tilt and vel.x share a sign and a downward speed of one pixel is
            // kept to follow the slope. Otherwise the vertical speed becomes 0.
            b.vel.y = tilt * b.vel.x >= 1 ? 256 : std::min(b.vel.y, 0);
        } else if (b.vel.y <= 0) {
            world::moveY(body, b.vel.y, 3);
        }
    }
    if (b.rollSound && !audio::active(b.rollSound)) b.rollSound = 0;
    spin(b);
    hitActors(actor);
    players(actor, b, startX, startY);
}

void draw(Actor* actor) {
    const Boulder& b = dataOf<Boulder>(actor);
    prop::copyFrame(b.words, kGraphic, static_cast<uint16_t>(b.frame));
    const auto& cam = camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>(centreX(actor->body) >> 8) - cam.x, cy = static_cast<int32_t>(centreY(actor->body) >> 8) - cam.y;
    if (cx < -16 || cx >= 336 || cy < -14 || cy >= 198) return;
    // The picture is 32 by 32, so it is centred sideways and sits 2 pixels above the body's
    // centre.
    prop::putSprite(b.words, cx - 16, cy - 18);
}

void suspend(Actor* actor) {
    Boulder& b = dataOf<Boulder>(actor);
    // The roll goes on silently; nearness sets the volume again on the next rolling update.
    audio::setVolume(b.rollSound, 0);
    prop::giveGraphics(b.words, kGraphic);
}

void resume(Actor* actor) { prop::takeGraphics(dataOf<Boulder>(actor).words, kGraphic, 4); }

}  // namespace

constexpr ActorImpl BoulderImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

Rock rockOf(Actor* boulder) {
    const Boulder& b = dataOf<Boulder>(boulder);
    return {b.state, b.frame, b.vel.x, b.vel.y, b.wallHit};
}

}  // namespace actors::boulder
