#include "actors/creatures/toot.h"

#include <algorithm>
#include <cstdlib>

#include "actors/switches/floorswitch.h"
#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::toot {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
using creature::sign;
using drune::types::Vec2f;
using systems::actors::ActorRef;

constexpr int32_t kGravity = 76;
constexpr int32_t kMaxFall = 1280;
constexpr int32_t kSlopeHold = 1024;   // pressed down the slope it stands on
constexpr int32_t kWalkSpeed = 256, kWalkAccel = 51;
constexpr int32_t kIdleBrake = 128, kAirBrake = 25;
constexpr int32_t kGapJumpX = 512, kGapJumpY = -512;  // -436 once this update's gravity is in
constexpr int32_t kArrivalHop = -1280;
constexpr int32_t kNear = 1024;        // 4 px: close enough to its target
constexpr int32_t kWalkAnimSpeed = 128;
constexpr int32_t kHardLanding = 128;
constexpr int64_t kAirFramesOffFloor = 4;
constexpr uint16_t kSfxToot = 134;

// One descriptor per colour: the three sheets share palette 199.
constexpr creature::Kind kindFor(uint16_t graphic) {
    // The sprite's top-left is 16 px left of the centre and 31 px above the
    // bottom; drawn while any of it can be on screen.
    return {.graphic = graphic, .spriteOffset = {-16, -21}, .window = {-16, -11, 335, 200}};
}
constexpr creature::Kind kKinds[kColours] = {kindFor(gfx::gfxTootBlue), kindFor(gfx::gfxTootTeal),
                                             kindFor(gfx::gfxTootRose)};

// The tower: the quest bit that marks a colour found and the place its toot
// takes. The bits and places are paired in the order they are listed, 68
// with 956, 69 with 984, 70 with 928: colour 1 takes bit 68 and x 956,
// colour 0 bit 69 and x 984, colour 2 bit 70 and x 928. The level's records
// of the toots already on the tower stand at the same places under the
// same bits, so a toot that arrives walks to where it will stand on every
// later visit.
struct TowerPlace {
    unsigned quest;
    int64_t x;  // pixels
};
constexpr TowerPlace kTowerPlaces[kColours] = {{69, 984}, {68, 956}, {70, 928}};

ActorRef lastArrived;

Toot& tootOf(Actor* a) { return systems::actors::dataOf<Toot>(a); }
const creature::Kind& kindOf(const Toot& t) { return kKinds[std::clamp<int64_t>(t.variant, 0, kColours - 1)]; }
uint16_t animNow(const Toot& t) { return prop::animId(t.anim); }
bool finished(const Toot& t) { return prop::animFinished(t.anim); }
int64_t centreX(const Actor* a) { return creature::centreX(a->body); }
int64_t bottomPx(const Actor* a) { return (a->body.y >> 8) + a->body.h; }

// Starts an animation; a held one plays to its end before the toot's own
// choice of animation takes over again. Only starting a held one sets the
// hold: the steps that follow one another in waking and tooting stay held
// until the state they end in releases them.
void play(Toot& t, uint16_t anim, bool hold = false) {
    prop::startAnim(t.anim, anim);
    if (hold) t.held = 1;
}
void playTimed(Toot& t, uint16_t anim, int64_t timer, bool hold) {
    play(t, anim, hold);
    t.anim.timer = timer;
}

void jump(Actor* a, Toot& t, int32_t vy) {
    (void)a;
    t.vel.y = vy;
    play(t, gfx::animTootJump);
    t.onFloor = 0;
}

void turn(Toot& t) {
    playTimed(t, gfx::animTootRise, 4, true);
    t.turning = 1;
}

bool facesAway(const Toot& t, int s) { return (s > 0 && creature::flipped(t)) || (s < 0 && !creature::flipped(t)); }

bool onSlope(const Actor* a) {
    const int64_t y = ((a->body.y >> 8) + a->body.h + 1) << 8;
    const int64_t left = a->body.x - 256, right = a->body.x + (a->body.w + 1) * 256;
    return (world::flagsAtPoint(left, y) | world::flagsAtPoint(right, y)) & world::cfSlope;
}

// The steps of waking (from the wake) and of tooting (from the rise, with
// the toot's sound) once the playing animation is over: the toot pose, the
// settle, then idle.
void followUp(Actor* a, Toot& t, uint16_t first, bool sound) {
    if (!finished(t)) return;
    const uint16_t now = animNow(t);
    if (now == first) {
        play(t, gfx::animTootToot, true);
        if (sound) drune::audio::playSound(kSfxToot);
    } else if (now == gfx::animTootToot) {
        play(t, gfx::animTootSettle);
    } else {
        setState(a, tsIdle);
    }
}

void walk(Actor* a, Toot& t, int64_t d, int s) {
    if (t.called && facesAway(t, s)) turn(t);
    t.called = 0;
    if (!t.onFloor || t.turning) {
        t.vel.x = creature::approach(t.vel.x, 0, kAirBrake);
        return;
    }
    if (world::groundAt((centreX(a) >> 8) + s * 8, bottomPx(a) + 15)) {
        if (std::abs(d) <= kNear)
            setState(a, tsIdle);
        else
            t.vel.x = creature::approach(t.vel.x, s * kWalkSpeed, kWalkAccel);
        return;
    }
    t.vel.x = s * kGapJumpX;
    jump(a, t, kGapJumpY);
}

void throwMud(const Actor* a) {
    namespace utils = korri::utils;
    const Vec2f p = {static_cast<int32_t>(centreX(a)), a->body.y + a->body.h * 256};
    const bool tiny = (utils::prngStep() & 1) == 0;
    const Vec2f v = {utils::randomBelow(1025) - 512, utils::randomBelow(257) - 512};
    if (tiny)
        systems::debris::createTinyMudParticle(p, v);
    else
        systems::debris::createMudParticle(p, v);
}

void fall(Actor* a, Toot& t, bool carried) {
    if (carried) return;
    if (t.onFloor)
        t.vel.y = onSlope(a) ? kSlopeHold : kGravity;
    else
        t.vel.y = std::min(t.vel.y + kGravity, kMaxFall);
}

void move(Actor* a, Toot& t) {
    if (zootel_world::moveX_zoo(a->body, t.vel.x) & zootel_world::kZooMask) t.vel.x = 0;
    const world::CellFlags below = world::moveY(a->body, t.vel.y, world::cfSolid | world::cfOneWay);
    if (!(below & (world::cfSolid | world::cfOneWay))) {
        if (++t.airFrames > kAirFramesOffFloor) t.onFloor = 0;
        return;
    }
    if (t.vel.y > kHardLanding && !t.held) {
        playTimed(t, gfx::animTootLand, 4, true);
    }
    if (t.vel.y > 0) t.onFloor = 1;
    t.vel.y = 0;
    t.airFrames = 0;
}

void chooseAnim(Toot& t, bool carried) {
    if (t.held && finished(t) && t.state >= tsIdle) t.held = 0;
    if (t.turning && finished(t)) {
        if (animNow(t) == gfx::animTootRise) {
            t.words.attr1 ^= prop::kHFlip;
            playTimed(t, gfx::animTootSettle, 4, true);
        } else if (animNow(t) == gfx::animTootSettle) {
            playTimed(t, gfx::animTootIdle, 5, false);
            t.turning = 0;
        }
    }
    if (t.held) return;
    const auto keep = [&t](uint16_t anim) {
        if (animNow(t) != anim) play(t, anim);
    };
    if (t.onFloor || carried) {
        if (std::abs(t.vel.x) >= kWalkAnimSpeed)
            keep(gfx::animTootWalk);
        else
            keep(gfx::animTootIdle);
    } else if (t.vel.y >= -255 && t.vel.y <= -1) {
        keep(gfx::animTootApex);
    } else if (t.vel.y >= 1 || (animNow(t) == gfx::animTootApex && t.anim.frame >= 2 && t.anim.timer <= 0)) {
        keep(gfx::animTootFall);
    }
}

void pressSwitches(const Actor* a) {
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (!o->impl || !prop::overlaps(o->body, a->body)) continue;
        if (o->impl == &floor_switch::SwitchImpl)
            floor_switch::pressFromActor(o);
        else if (o->impl == &on_off_switch::OnOffSwitchImpl)
            on_off_switch::pressFromActor(o);
    }
}

void reachTower(Actor* a, Toot& t) {
    if (t.arrived || systems::cutscene::scriptInProgress()) return;
    const int64_t x = centreX(a) >> 8, bottom = bottomPx(a);
    if (x < kTowerLeft || x > kTowerRight || bottom < kTowerTop || bottom > kTowerBottom) return;
    a->flags &= ~systems::actors::afNeverDespawn;
    t.arrived = 1;
    lastArrived = ActorRef(a);
    const TowerPlace& place = kTowerPlaces[std::clamp<int64_t>(t.variant, 0, kColours - 1)];
    if (savedata::testBit(savedata::sav.questDone, place.quest)) {
        setState(a, tsVanishing);
        return;
    }
    savedata::setBit(savedata::sav.questDone, place.quest);
    t.targetX = static_cast<int32_t>(place.x * 256);
    jump(a, t, kArrivalHop);
    starters::runNewTootArrives();
}

const char* getName() { return "Toot"; }

void create(Actor* a, uint32_t param) {
    Toot& t = systems::actors::startData<Toot>(a);
    a->body = {a->body.x - 7 * 256, a->body.y - 4 * 256, 14, 20};
    a->flags = systems::actors::afCarriable;
    t.variant = param >> 10 & 7;
    t.arrived = (param & kOnTowerBit) ? 1 : 0;
    creature::start(t, kindOf(t), false, gfx::animTootAsleep);
    t.targetX = static_cast<int32_t>(centreX(a));
    setState(a, tsAsleep);
}

void update(Actor* a) {
    Toot& t = tootOf(a);
    const bool carried = a->flags & systems::actors::afCarried;
    a->flags &= ~systems::actors::afCarried;
    const int64_t d = t.targetX - centreX(a);
    const int s = sign(d);
    switch (t.state) {
        case tsWaking:
            followUp(a, t, gfx::animTootWake, false);
            break;
        case tsIdle:
            t.vel.x = creature::approach(t.vel.x, 0, kIdleBrake);
            if (t.onFloor && !t.held && finished(t)) playTimed(t, gfx::animTootIdle, 5, false);
            if (std::abs(d) > kNear) setState(a, tsWalking);
            break;
        case tsWalking:
            walk(a, t, d, s);
            break;
        case tsTooting:
            t.vel.x = 0;
            followUp(a, t, gfx::animTootRise, true);
            break;
        case tsVanishing:
            t.vel.x = 0;
            throwMud(a);
            if (finished(t)) {
                systems::actors::destroyActor(a);
                return;
            }
            break;
        default:
            break;
    }
    fall(a, t, carried);
    move(a, t);
    chooseAnim(t, carried);
    if (t.onFloor) pressSwitches(a);
    reachTower(a, t);
    drune::anims::update(t.anim);
}

void wrap(Actor* a, int64_t dx, int64_t) { tootOf(a).targetX += static_cast<int32_t>(dx * 256); }

}  // namespace

constexpr ActorImpl TootImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroyBy<Toot, kindOf>,
    .update = update,
    .draw = creature::drawBy<Toot, kindOf>,
    .suspend = creature::suspendBy<Toot, kindOf>,
    .resume = creature::resumeBy<Toot, kindOf>,
    .wrap = wrap,
    .canSpawn = creature::canSpawn,
};

void setState(Actor* a, uint8_t state) {
    Toot& t = tootOf(a);
    switch (state) {
        case tsAsleep:
            a->flags &= ~systems::actors::afNeverDespawn;
            play(t, gfx::animTootAsleep, true);
            break;
        case tsWaking:
            play(t, gfx::animTootWake, true);
            break;
        case tsIdle:
            // Idle ends any sequence: nothing is held any more.
            play(t, gfx::animTootIdle);
            t.held = 0;
            break;
        case tsWalking:
            t.called = 1;
            break;
        case tsTooting:
            play(t, gfx::animTootRise, true);
            break;
        case tsVanishing:
            play(t, gfx::animTootDive, true);
            break;
        default:
            break;
    }
    if (state != tsAsleep && !t.arrived) a->flags |= systems::actors::afNeverDespawn;
    t.state = state;
}

void wake(Actor* a) {
    if (tootOf(a).state == tsAsleep) setState(a, tsWaking);
}

void call(Actor* a, int32_t x) {
    Toot& t = tootOf(a);
    if (t.arrived) return;
    t.targetX = x;
    t.called = 1;
}

void toot(Actor* a) { setState(a, tsTooting); }

void setHflip(Actor* a, bool flip) {
    Toot& t = tootOf(a);
    t.words.attr1 = flip ? t.words.attr1 | prop::kHFlip : t.words.attr1 & ~prop::kHFlip;
}

bool atTarget(Actor* a, int32_t distance) { return std::abs(tootOf(a).targetX - centreX(a)) < distance; }

Toot& dataOf(Actor* a) { return tootOf(a); }
int64_t colourOf(Actor* a) { return tootOf(a).variant; }
bool isAsleep(Actor* a) { return tootOf(a).state == tsAsleep; }
Actor* lastFinishedToot() { return lastArrived.get(); }

}  // namespace actors::toot
