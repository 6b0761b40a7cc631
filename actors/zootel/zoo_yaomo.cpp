/*
 * Runs both yaomos through one state machine, the actor's impl pointer choosing the graphic, the
 * damage and the reactions of the plain or the alpha one. Idling and walking alternate until the
 * player is spotted; that leads to a charge, the charge to a daze, and the daze to an idle that
 * turns it round unless it sees the player first. Each update looks at riders, steps the state,
 * advances the animation, then adds gravity and moves, so the states set velocities and leave the
 * body to that move. The sprite's flip doubles as the facing.
 */
#include "actors/zootel/zoo_yaomo.h"

#include <algorithm>

#include "actors/creatures/ram.h"
#include "actors/creatures/yaomo.h"
#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::zoo_yaomo {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace dazefx = systems::dazefx;
namespace zoo = actors::zootel_world;
namespace anims = drune::anims;
using creature::approach;
using creature::centreX;
using creature::px;
using drune::types::Body;

constexpr uint16_t kSfxSpot = 11, kSfxDazed = 12, kSfxCharge = 14, kSfxMount = 133;
constexpr int kReach = 5;
constexpr int32_t kShotProofSpeed = 179;

constexpr creature::Kind kShape(uint16_t graphic) {
    return {.graphic = graphic, .priority = 3, .spriteOffset = {-32, -36}, .window = {-32, -28, 351, 215}};
}
constexpr creature::Kind kZooYaomo = kShape(gfx::gfxYaomo);
constexpr creature::Kind kZooYaomoAlpha = kShape(gfx::gfxYaomoAlpha);

// Adds no fields to ZooYaomoData; it ties the shared data to one ActorImpl, so that create and
// dataOf can name the kind by type.
struct ZooYaomo : ZooYaomoData {
    static constexpr const ActorImpl* kind = &ZooYaomoImpl;
};
struct ZooYaomoAlpha : ZooYaomoData {
    static constexpr const ActorImpl* kind = &ZooYaomoAlphaImpl;
};

bool isAlpha(const Actor* a) { return a->impl == &ZooYaomoAlphaImpl; }
const creature::Kind& kindOf(const Actor* a) { return isAlpha(a) ? kZooYaomoAlpha : kZooYaomo; }
// The artwork faces left when unflipped, so toggling the flip bit in turn is all it takes to
// reverse sight, walking and charging.
bool facingLeft(const ZooYaomoData& y) { return !creature::flipped(y); }
int32_t ahead(const ZooYaomoData& y) { return facingLeft(y) ? -1 : 1; }
bool playing(const ZooYaomoData& y, uint16_t anim) { return prop::animId(y.anim) == anim; }
void play(uint16_t sfx) { drune::audio::playSound(sfx, 1024, 256, 128); }

// A full-size rider (only the plain yaomo reacts to one).
bool fullSizeRider(const Actor* a) {
    const int p = creature::rider(a);
    return p >= 0 && !mp::mplayerIsDodaRovwell(p);
}

// Leaves vel.x as it was: the idle step zeroes it from the next update on, so the body may still
// move once at its old speed.
void idleStart(Actor* a, ZooYaomoData& y, int64_t timer) {
    y.state = zyIdle;
    y.timer = timer;
    prop::startAnim(y.anim, !isAlpha(a) && fullSizeRider(a) ? gfx::animYaomoMount : gfx::animYaomoIdle);
}
void spot(ZooYaomoData& y) {
    y.state = zySpot;
    y.timer = 18;
    prop::startAnim(y.anim, gfx::animYaomoAlert);
    play(kSfxSpot);
}
void turn(ZooYaomoData& y) {
    y.state = zyTurn;
    y.turnNext = false;
    y.words.attr1 ^= prop::kHFlip;
    prop::startAnim(y.anim, y.chargeAfterTurn ? gfx::animYaomoQuickTurn : gfx::animYaomoTurn);
}
// The one way out of a charge. It drops the armour that chargeStep puts on, so the armour cannot
// outlast the rush, and sets turnNext so that the beast later turns from what it rammed. The timer
// is set here but stands still until the crash animation is over.
void daze(Actor* a, ZooYaomoData& y) {
    y.state = zyDazed;
    y.turnNext = true;
    y.chargeAfterTurn = false;
    a->flags &= ~af::afArmoured;
    y.vel.x = 0;
    prop::startAnim(y.anim, gfx::animYaomoCrash);
    y.timer = kDazeTime;
    play(kSfxDazed);
}

bool sees(Actor* a, const ZooYaomoData& y) { return checkSeenPlayer(a, facingLeft(y)); }

// A wall 10 px beyond its front at 12 px over its feet that is not a slope.
bool wallAhead(const Actor* a, const ZooYaomoData& y) {
    const Body& b = a->body;
    const int64_t x = facingLeft(y) ? px(b.x) - 10 : px(b.x) + b.w + 10;
    const uint32_t f = world::collidePoint({static_cast<int32_t>(x), static_cast<int32_t>(px(b.y) + b.h - 12)});
    // A cell that is both wall and slope does not count, so the yaomo walks on up a slope.
    return (f & zoo::kZooMask) && !(f & world::cfSlope);
}

void walkStep(Actor* a, ZooYaomoData& y) {
    const bool ridden = creature::ridden(a);
    const bool reacts = !isAlpha(a) && fullSizeRider(a);
    if (reacts && playing(y, gfx::animYaomoWalk)) {
        idleStart(a, y, 10);  // a rider stops it
        return;
    }
    if (!reacts && playing(y, gfx::animYaomoRiddenWalk)) anims::change(y.anim, zudoAnimData[gfx::animYaomoWalk]);
    const int64_t s = actors::yaomo::frameWalkSpeeds[y.anim.frame & 15] * 6;
    // The clamp comes before the drag, so the walk tops out at 204 - 17 = 187, about 0.73 px a
    // frame. In animation frames with a low table speed the drag wins and the body slows, which
    // makes the gait pulse with the steps.
    y.vel.x = static_cast<int32_t>(std::clamp<int64_t>(y.vel.x + ahead(y) * s, -204, 204));
    y.vel.x = approach(y.vel.x, 0, 17);
    if (sees(a, y)) {
        spot(y);
    } else if (wallAhead(a, y)) {
        // Once the timer has run out it goes on below zero until animation frame 2 or 10 comes
        // round, so the walk ends on those two frames and not in mid-stride.
        turn(y);
    } else if (--y.timer <= 0 && (y.anim.frame == 2 || y.anim.frame == 10)) {
        // Two random bits must both be zero, a chance of one in four, and a ridden yaomo does not
        // roll. A turn already pending stays pending. The idle that follows lasts 30 to 90 frames.
        if (!y.turnNext && !ridden) y.turnNext = (korri::utils::prngStep() & 0x6000) == 0;
        idleStart(a, y, 30 + korri::utils::randomBelow(61));
    }
}

void chargeStep(Actor* a, ZooYaomoData& y) {
    // From the standstill of the spotting state it takes 20 steps of 32 to reach 640, or 2.5 px a
    // frame.
    y.vel.x = approach(y.vel.x, ahead(y) * 640, 32);
    // The probe is the body moved 1 px forward, to touch what lies ahead, and 2 px up, so that the
    // floor underfoot does not count as a wall.
    const Body front = {a->body.x + ahead(y) * 256, a->body.y - 2 * 256, a->body.w, a->body.h};
    bool stopped = (world::collide(front) & zoo::kZooMask) != 0;
    if (!stopped) {
        const int64_t damage = isAlpha(a) ? kAlphaDamage : kYaomoDamage;
        stopped = actors::ram::into(a, {.kind = af::hkHurts, .source = a, .damage = damage, .player = 0});
    }
    // Speed passes 179 on the sixth step (6 * 32 = 192). This must come before daze, which clears
    // the flag: the other way round, a ram at full speed would leave the yaomo armoured while
    // dazed.
    if (y.vel.x > kShotProofSpeed || y.vel.x < -kShotProofSpeed) a->flags |= af::afArmoured;
    if (stopped) daze(a, y);
}

// Goes through three animations in turn, crash, dazed and recover, telling its place by the one
// playing. The 180 frame timer runs in the dazed one alone, so the length of the crash does not
// shorten the daze.
void dazedStep(Actor* a, ZooYaomoData& y) {
    y.vel.x = approach(y.vel.x, 0, 38);
    if (playing(y, gfx::animYaomoCrash)) {
        // Acting on a single tick of the frame's timer makes each of these events happen once, not
        // on every update the frame is shown.
        if (y.anim.timer == 1) {
            // Gravity is added later in the same update, so the hop moves 256, 192, 128 and then
            // 64 units: 2.5 px in all.
            if (y.anim.frame == 1) y.vel.y = -320;
            if (y.anim.frame == 2) y.vel.x = facingLeft(y) ? 486 : -486;  // it bounces back
            if (y.anim.frame == 3) {
                // Any star still held is given back first, since the next line overwrites the
                // pointer.
                dazefx::destroy(&y.daze);
                y.daze = dazefx::create();
            }
        }
        if (prop::animFinished(y.anim)) prop::startAnim(y.anim, gfx::animYaomoDazed);
    } else if (playing(y, gfx::animYaomoDazed)) {
        if (--y.timer <= 0) {
            prop::startAnim(y.anim, gfx::animYaomoRecover);
            dazefx::destroy(&y.daze);
        }
    } else if (prop::animFinished(y.anim)) {
        idleStart(a, y, 10);
        y.turnNext = true;
    }
    if (!y.daze) return;
    // The star blinks while the timer runs from 79 to 22 and is gone for the last 21 frames,
    // before the recovery starts. The pointer is null until the crash creates a star, hence the
    // test above.
    if (y.timer <= 21) {
        dazefx::destroy(&y.daze);
        return;
    }
    if (y.timer < 80) y.daze->state = dazefx::dsBlinking;
    y.daze->x = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body))) + ahead(y) * 5);
    y.daze->y = static_cast<int32_t>(px(a->body.y) - 8);
}

void stateStep(Actor* a, ZooYaomoData& y) {
    switch (y.state) {
        case zyIdle:
            y.vel.x = 0;
            if (sees(a, y)) {
                spot(y);
            } else if (--y.timer <= 0) {
                // turn clears turnNext, so the short idle after a turn leads to a walk and not to
                // another turn.
                if (y.turnNext) {
                    turn(y);
                } else {
                    y.state = zyWalk;
                    // A walk is due to end after 90 to 240 frames.
                    y.timer = 90 + korri::utils::randomBelow(151);
                    prop::startAnim(y.anim, !isAlpha(a) && fullSizeRider(a) ? gfx::animYaomoRiddenWalk : gfx::animYaomoWalk);
                }
            }
            break;
        case zyWalk:
            walkStep(a, y);
            break;
        case zyTurn:
            if (!prop::animFinished(y.anim)) break;
            if (y.chargeAfterTurn)
                spot(y);
            else
                idleStart(a, y, 12);
            break;
        case zySpot:
            y.vel.x = 0;
            // spot sets the timer to 18, so the yaomo stands for 17 steps and the 18th begins the
            // charge.
            if (--y.timer > 0) break;
            y.state = zyCharge;
            y.chargeAfterTurn = true;
            prop::startAnim(y.anim, gfx::animYaomoCharge);
            play(kSfxCharge);
            break;
        case zyCharge:
            chargeStep(a, y);
            break;
        case zyDazed:
            dazedStep(a, y);
            break;
        default:
            break;
    }
}

// ---- riders (none in this design: zootel_world.h)

void noticeRider(Actor* a, ZooYaomoData& y) {
    // mountPending is set again on each update without a full-size rider and cleared on the first
    // with one, so the mount sound plays at most once a ride, and not at all when the ride begins
    // under a daze star.
    if (isAlpha(a)) return;
    if (!fullSizeRider(a)) {
        y.mountPending = true;
        if (playing(y, gfx::animYaomoRiddenIdle) || playing(y, gfx::animYaomoMount)) prop::startAnim(y.anim, gfx::animYaomoIdle);
        return;
    }
    if (y.mountPending && !y.daze) play(kSfxMount);
    y.mountPending = false;
    if (y.state == zyIdle && playing(y, gfx::animYaomoIdle)) {
        y.timer = 10;
        prop::startAnim(y.anim, gfx::animYaomoMount);
    }
    if (playing(y, gfx::animYaomoMount) && prop::animFinished(y.anim)) prop::startAnim(y.anim, gfx::animYaomoRiddenIdle);
}

// ---- the slots

template <class T>
void create(Actor* a, uint32_t) {
    ZooYaomoData& y = af::startData<T>(a);
    // Centres the 36 by 22 px body on the spawn point.
    a->body.x -= 18 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 36;
    a->body.h = 22;
    a->flags = kFlags;
    y.state = zyIdle;
    y.timer = 30;
    creature::start(y, kindOf(a), false, gfx::animYaomoIdle);
    y.rideTop = px(a->body.y) + 1;
}

void update(Actor* a) {
    ZooYaomoData& y = dataOf(a);
    // Taken before this update's move, so once the body has moved, getRideHitbox can hand out both
    // the old top and the new one.
    y.rideTop = px(a->body.y) + 1;
    noticeRider(a, y);
    stateStep(a, y);
    drune::anims::update(y.anim);
    // Added on the ground too: the small push downward makes each update meet the floor again, and
    // the test below then zeroes the speed.
    y.vel.y += 64;
    const zoo::Moved met = zoo::moveWithPush(a->body, y.vel);
    if (met.x & zoo::kZooMask) y.vel.x = 0;
    // The ground mask includes one-way cells, which do not hold the body. Crossing the top of one
    // resets the fall to zero speed, and the fall then begins again from there.
    if (met.y & zoo::kZooGround) y.vel.y = 0;
}

void draw(Actor* a) { creature::drawSprite(a, dataOf(a), kindOf(a)); }
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kindOf(a)); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kindOf(a)); }

// The daze stars are the yaomo's to give back.
void destroy(Actor* a) {
    ZooYaomoData& y = dataOf(a);
    creature::destroyGraphics(a, y, kindOf(a));
    dazefx::destroy(&y.daze);
    creature::dropRiders(a);
}

// Never offered to a rider (no twin is rideable); the box a rider would
// stand on, pixels: narrower at the back while it lies dazed.
void getRideHitbox(Actor* a, int64_t box[5]) {
    const ZooYaomoData& y = dataOf(a);
    const int64_t x = px(a->body.x);
    box[0] = x + 5;
    box[1] = px(a->body.y) + 1;
    box[2] = x + a->body.w - 5;
    box[3] = px(a->body.y) + 6;
    box[4] = y.rideTop;
    if (y.state != zyDazed) return;
    // The back is the side away from the facing. With a width of 36 the box spans 5 to 31 from the
    // body's left edge, and while dazed 5 to 27 facing left or 9 to 31 facing right.
    if (facingLeft(y))
        box[2] -= 4;
    else
        box[0] = x + 9;
}

const char* yaomoName() { return "ZooYaomo"; }
const char* alphaName() { return "ZooYaomoAlpha"; }

// The two kinds differ here in name, data type and spawn test; the other slots are shared and tell
// them apart through the actor.
template <class T>
constexpr ActorImpl table(const char* (*name)(), bool (*canSpawn)(const systems::levels::SpawnInfo*)) {
    return {.getName = name, .create = create<T>, .destroy = destroy, .update = update, .draw = draw,
            .suspend = suspend, .resume = resume, .getRideHitbox = getRideHitbox, .canSpawn = canSpawn};
}

}  // namespace

constexpr ActorImpl ZooYaomoImpl = table<ZooYaomo>(yaomoName, zoo::canSpawnSpecies<kYaomoSpecies>);
constexpr ActorImpl ZooYaomoAlphaImpl = table<ZooYaomoAlpha>(alphaName, zoo::canSpawnSpecies<kAlphaSpecies>);

ZooYaomoData& dataOf(Actor* a) {
    // Whatever is not the alpha is taken for the plain yaomo, so the actor passed in must be one
    // of the two.
    if (a->impl == &ZooYaomoAlphaImpl) return af::dataOf<ZooYaomoAlpha>(a);
    return af::dataOf<ZooYaomo>(a);
}

bool checkSeenPlayer(Actor* a, bool lookLeft) {
    if (!isAlpha(a) && mp::mplayerIsDodaRovwell(0)) return false;
    // With a 22 px body whose top is at 100, the eye line is at 116 and the feet at 122; the
    // player has to overlap that thin band, so one standing on a higher ledge goes unseen.
    return zoo::seesPlayer(a, lookLeft, px(a->body.y) + a->body.h - 6, kReach);
}

}  // namespace actors::zoo_yaomo
