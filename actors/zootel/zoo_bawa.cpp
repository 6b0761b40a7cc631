/*
 * Runs two flying actors through one set of functions: each has its own data type and actor table,
 * and the actor's impl decides graphic, flags and rider rules. Each update notes new riders, lets
 * the current state set speed and animation, moves the body, and then turns a fall that met the
 * floor into a daze. The usual round is hover, spotted, drop, dazed, rise and hover again; a
 * landing rider leads through buck, carry or squashed instead. The daze has a star object that
 * this actor owns and must destroy.
 */
#include "actors/zootel/zoo_bawa.h"

#include <algorithm>

#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::zoo_bawa {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace dazefx = systems::dazefx;
namespace zoo = actors::zootel_world;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::px;
using drune::types::Body;
using drune::types::Vec2i;

constexpr uint16_t kSfxSpot = 11, kSfxDazed = 12, kSfxDrop = 13, kSfxMount = 133;
constexpr int64_t kBuckTime = 30;
// How far ahead of its centre the hovering bawa looks for obstructive
// actors, by the animation's entry mod 4, pixels.
constexpr int64_t kOffsets[4] = {12, 20, 28, 36};
// The bob of the hover and the wingbeat of the rise, by animation entry.
constexpr int32_t kHoverVy[6] = {64, 128, 0, -64, -128, 0};
constexpr int32_t kRiseVy[6] = {-140, -492, -844, -492, -140, 0};

struct ZooBawa : ZooBawaData {
    static constexpr const ActorImpl* kind = &ZooBawaImpl;
};
struct ZooBawaAlpha : ZooBawaData {
    static constexpr const ActorImpl* kind = &ZooBawaAlphaImpl;
};

constexpr creature::Kind kZooBawa = {
    .graphic = gfx::gfxBawa, .priority = 3, .spriteOffset = {-16, -19}, .window = {-16, -13, 335, 198}};
constexpr creature::Kind kZooBawaAlpha = {
    .graphic = gfx::gfxBawaAlpha, .priority = 3, .spriteOffset = {-16, -19}, .window = {-16, -13, 335, 198}};

bool isAlpha(const Actor* a) { return a->impl == &ZooBawaAlphaImpl; }
const creature::Kind& kindOf(const Actor* a) { return isAlpha(a) ? kZooBawaAlpha : kZooBawa; }
bool facingRight(const ZooBawaData& b) { return creature::flipped(b); }
Vec2i centrePx(const Body& b) { return {(b.x >> 8) + b.w / 2, (b.y >> 8) + b.h / 2}; }
Body shifted(const Body& b, int32_t dx, int32_t dy) { return {b.x + dx, b.y + dy, b.w, b.h}; }
void play(uint16_t sfx) { drune::audio::playSound(sfx, 1024, 256, 128); }

// The player's centre must lie from 16 pixels left to 15 right of the bawa's and 20 to 99 below
// it. With the bawa at (100, 50), a player at (115, 149) is spotted and one at (116, 149) is not.
bool spots(const Actor* a, int p) {
    const Vec2i c = centrePx(a->body), pc = centrePx(mp::mplayerBody(p));
    return pc.x >= c.x - 16 && pc.x < c.x + 16 && pc.y >= c.y + 20 && pc.y < c.y + 100 && !mp::mplayerIsDead(p);
}

void hover(Actor* a, ZooBawaData& b) {
    const bool right = facingRight(b);
    b.vel.x = approach(b.vel.x, right ? 192 : -192, 12);
    const int64_t entry = b.anim.frame;
    // Set outright, not added up; the six speeds sum to zero, so the bob brings it back to its
    // height when the entries last equally long.
    b.vel.y = kHoverVy[entry % 6];
    const int32_t ahead = right ? 1 : -1;
    // Turning only flips the sprite, which also serves as the facing. The speed follows from the
    // next step on, 12 at a time, so going from 192 to -192 takes 32 steps.
    if (world::collide(shifted(a->body, ahead * 16 * 256, 0)) != 0 ||
        aiutils::insideObstructiveActor(centreX(a->body) + ahead * kOffsets[entry % 4] * 256, centreY(a->body)))
        b.words.attr1 ^= prop::kHFlip;
    // During a script it goes on drifting but spots nobody, so no drop starts then.
    if (systems::cutscene::scriptInProgress()) return;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!spots(a, p)) continue;
        b.state = zbSpotted;
        b.timer = kSpotTime;
        prop::startAnim(b.anim, gfx::animBawaFlap);
        b.vel = {};
        play(kSfxSpot);
        return;
    }
}

void startRise(ZooBawaData& b) {
    b.state = zbRise;
    prop::startAnim(b.anim, gfx::animBawaRise);
}

void dazed(ZooBawaData& b) {
    b.vel.x = approach(b.vel.x, 0, 64);
    b.vel.y = 0;
    if (prop::animId(b.anim) == gfx::animBawaLand && prop::animFinished(b.anim))
        drune::anims::change(b.anim, zudoAnimData[gfx::animBawaStunned]);
    // The timer starts at 132: the stars blink once it has come down to 79, go at 21, and the step
    // that finds it at 0 starts the rise.
    if (b.timer <= 0) {
        startRise(b);
        return;
    }
    --b.timer;
    if (!b.daze) return;
    if (b.timer <= 21)
        dazefx::destroy(&b.daze);
    else if (b.timer <= 79)
        b.daze->state = dazefx::dsBlinking;
}

void rise(Actor* a, ZooBawaData& b) {
    const int32_t cy = centrePx(a->body).y;
    // Ends the rise at a ceiling within 6 pixels, or with the centre between homeY - 1 and homeY +
    // 2. The strongest wingbeat moves 844 / 256, about 3.3 pixels a step, so the climb cannot jump
    // over that band of four.
    if (world::collide(shifted(a->body, 0, -6 * 256)) != 0 || (b.homeY - 2 < cy && cy < b.homeY + 3)) {
        b.state = zbHover;
        prop::startAnim(b.anim, gfx::animBawaPatrol);
        b.vel = {};
        return;
    }
    b.vel.x = 0;
    b.vel.y = kRiseVy[b.anim.frame % 6];
}

// The twins are never rideable (zootel_world.h); what follows is what a
// bawa does with a rider all the same. A rider that counts: the zoo bawa
// ignores a shrunk one, the alpha does not.
bool countsAsRider(const Actor* a, int p) {
    return creature::riddenBy(a, p) && (isAlpha(a) || !mp::mplayerIsDodaRovwell(p));
}
bool hasRider(const Actor* a) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (countsAsRider(a, p)) return true;
    return false;
}

// The alpha passes a landing rider's speed to its ride while it flies.
void setLandingSpeedFlag(Actor* a, const ZooBawaData& b) {
    // States named in neither test keep the flag as it is, so a drop begun from the hover carries
    // it until the landing.
    if (!isAlpha(a)) return;
    if (b.state == zbHover || b.state == zbRise)
        a->flags |= af::afTakesLandingSpeed;
    else if (b.state == zbDazed || b.state == zbSquashed)
        a->flags &= ~af::afTakesLandingSpeed;
}

void noticeLandings(Actor* a, ZooBawaData& b) {
    uint8_t now = 0;
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (countsAsRider(a, p)) now |= static_cast<uint8_t>(1u << p);
    // Only a bit that is set now and was clear last step counts. With player 0 already on (1) and
    // player 1 arriving (3), 3 & ~1 = 2 is a landing; a rider who stays gives 0. The mask is
    // stored even without a landing, so that a player who got off can land again.
    const bool landed = (now & ~b.riders) != 0;
    b.riders = now;
    if (!landed) return;
    if (b.state == zbDazed) {
        // Silent for the first 23 steps after the fall, while the timer is between 132 and 110.
        if (b.timer <= 109) play(kSfxMount);
        b.state = zbSquashed;
        prop::startAnim(b.anim, gfx::animBawaSatOn);
    } else if (b.state != zbSquashed && b.state != zbBuck && b.state != zbCarry) {
        play(kSfxMount);
        b.state = zbBuck;
        prop::startAnim(b.anim, gfx::animBawaFlap);
        b.vel.x = 0;
        b.vel.y = std::clamp(b.vel.y, -768, 768);
        b.timer = kBuckTime;
        ++b.landings;
    }
}

void buck(ZooBawaData& b, bool ridden) {
    b.vel.x = approach(b.vel.x, 0, 64);
    // The first landing since the hover only brakes it; from the second on it sinks, up to 256, a
    // pixel a step. When the timer runs out, a rider still aboard is carried down and an empty
    // bawa flies back up.
    b.vel.y = b.landings < 2 ? approach(b.vel.y, 0, 64) : approach(b.vel.y, 256, 25);
    if (--b.timer > 0) return;
    if (ridden) {
        b.state = zbCarry;
        prop::startAnim(b.anim, gfx::animBawaDive);
        play(kSfxDrop);
    } else {
        startRise(b);
    }
}

void squashed(ZooBawaData& b, bool ridden) {
    b.vel.x = approach(b.vel.x, 0, 51);
    b.vel.y = 0;
    // The timer stops at 0 and does not free the bawa while it is sat on; only the rider's leaving
    // does.
    if (b.timer > 0) --b.timer;
    if (b.daze && b.timer <= 21)
        dazefx::destroy(&b.daze);
    else if (b.daze && b.timer <= 79)
        b.daze->state = dazefx::dsBlinking;
    if (ridden) return;
    b.state = zbDazed;
    // A long ride may have used up the timer, so at least 18 steps are left for the stunned
    // animation before the rise.
    b.timer = std::max<int64_t>(b.timer, 18);
    prop::startAnim(b.anim, gfx::animBawaStunned);
}

void stateStep(Actor* a, ZooBawaData& b) {
    switch (b.state) {
        case zbHover:
            hover(a, b);
            break;
        case zbSpotted:
            // The hover cleared the speed, so it hangs still until the thirteenth step, then
            // drops.
            if (--b.timer > 0) break;
            b.state = zbDrop;
            prop::startAnim(b.anim, gfx::animBawaDrop);
            play(kSfxDrop);
            break;
        case zbDrop:
            // A script that starts during the fall sends it back up instead of letting it land.
            if (systems::cutscene::scriptInProgress()) {
                startRise(b);
            } else if (prop::animId(b.anim) == gfx::animBawaDrop) {
                // The first part of the drop gains speed with no limit; the fall after it is held
                // to 1024, 4 pixels a step.
                b.vel.y += 128;
                if (prop::animFinished(b.anim)) prop::startAnim(b.anim, gfx::animBawaFall);
            } else {
                b.vel.y = std::min(b.vel.y + 102, 1024);
            }
            break;
        case zbDazed:
            dazed(b);
            break;
        case zbRise:
            rise(a, b);
            break;
        case zbCarry:
            b.vel.y = std::min(b.vel.y + 102, 1024);
            break;
        case zbSquashed:
            squashed(b, hasRider(a));
            break;
        case zbBuck:
            buck(b, hasRider(a));
            break;
        default:
            break;
    }
}

// The ride box's top, pixels: lower while it lies dazed.
int64_t rideTopOf(const Actor* a, const ZooBawaData& b) {
    return px(a->body.y) + 1 + (b.state == zbDazed || b.state == zbSquashed ? 5 : 0);
}

// ---- the slots

template <class T>
void create(Actor* a, uint32_t) {
    ZooBawaData& b = af::startData<T>(a);
    const int64_t spawnX = px(a->body.x);
    a->body.x -= 8 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 16;
    a->body.h = 24;
    a->flags = isAlpha(a) ? kAlphaFlags : kFlags;
    // Taken after the box is set up, since it is the box's centre: 11 pixels up and 12 down puts
    // it one pixel below the spawn point.
    b.homeY = centrePx(a->body).y;
    b.state = zbHover;
    b.rideTop = rideTopOf(a, b);
    creature::start(b, kindOf(a), centrePx(mp::mplayerBody(0)).x > spawnX, gfx::animBawaPatrol);
}

void update(Actor* a) {
    ZooBawaData& b = dataOf(a);
    b.rideTop = rideTopOf(a, b);
    // Comes before the state's step, so that a landing takes effect in the same update.
    noticeLandings(a, b);
    stateStep(a, b);
    if (b.state == zbHover) b.landings = 0;
    const zoo::Moved met = zoo::moveWithPush(a->body, b.vel);
    if (met.x & zoo::kZooMask) b.vel.x = 0;
    // Only the two falling states end in a daze; touching the floor in another state changes
    // nothing here.
    if ((met.y & zoo::kZooGround) && (b.state == zbDrop || b.state == zbCarry)) {
        b.state = zbDazed;
        b.vel.y = 0;
        prop::startAnim(b.anim, gfx::animBawaLand);
        b.timer = kDazeTime;
        play(kSfxDazed);
        // An earlier star must go before the pointer is overwritten, or nothing would be left to
        // destroy it by.
        dazefx::destroy(&b.daze);
        b.daze = dazefx::create();
    }
    // After the floor check, so the flag is cleared in the very update that lands.
    setLandingSpeedFlag(a, b);
    if (b.daze) {
        const Vec2i c = centrePx(a->body);
        b.daze->x = c.x - (facingRight(b) ? 1 : 0);
        b.daze->y = c.y - 9;
    }
    drune::anims::update(b.anim);
}

void draw(Actor* a) { creature::drawSprite(a, dataOf(a), kindOf(a)); }
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kindOf(a)); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kindOf(a)); }

void destroy(Actor* a) {
    ZooBawaData& b = dataOf(a);
    creature::destroyGraphics(a, b, kindOf(a));
    dazefx::destroy(&b.daze);
    creature::dropRiders(a);
}

// Never offered to a rider (no twin is rideable); the box a rider would
// stand on, pixels: left, top, right, bottom, and the top as the last
// update began.
void getRideHitbox(Actor* a, int64_t box[5]) {
    const ZooBawaData& b = dataOf(a);
    box[0] = px(a->body.x) - 3;
    box[1] = rideTopOf(a, b);
    box[2] = px(a->body.x) + a->body.w + 3;
    box[3] = box[1] + 10;
    box[4] = b.rideTop;
}

const char* bawaName() { return "ZooBawa"; }
const char* alphaName() { return "ZooBawaAlpha"; }

template <class T>
constexpr ActorImpl table(const char* (*name)(), bool (*canSpawn)(const systems::levels::SpawnInfo*)) {
    return {.getName = name, .create = create<T>, .destroy = destroy, .update = update, .draw = draw,
            .suspend = suspend, .resume = resume, .getRideHitbox = getRideHitbox, .canSpawn = canSpawn};
}

}  // namespace

constexpr ActorImpl ZooBawaImpl = table<ZooBawa>(bawaName, zoo::canSpawnSpecies<kBawaSpecies>);
constexpr ActorImpl ZooBawaAlphaImpl = table<ZooBawaAlpha>(alphaName, zoo::canSpawnSpecies<kAlphaSpecies>);

uint16_t shownFrame(Actor* bawa) { return creature::frameShown(dataOf(bawa), kindOf(bawa)); }

ZooBawaData& dataOf(Actor* bawa) {
    // The data was made under the type that matches the impl, so it must be read back as that
    // type. Whatever is not the alpha is taken for a ZooBawa, so no other actor may be passed in.
    if (bawa->impl == &ZooBawaAlphaImpl) return af::dataOf<ZooBawaAlpha>(bawa);
    return af::dataOf<ZooBawa>(bawa);
}

}  // namespace actors::zoo_bawa
