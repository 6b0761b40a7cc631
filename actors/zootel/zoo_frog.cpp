/*
 * Drives a frog that hops on land and floats in water, following player 0. Two values steer it:
 * state says what it is doing, water whether it is on land, afloat or leaping out. An update
 * probes the ground, runs the state step, then verticalStep for gravity or floating, moves the
 * body, and finally finds the water line that the next update and the drawing use. State changes
 * go through setState, which also starts the matching animation; timers are set after it.
 */
#include "actors/zootel/zoo_frog.h"

#include <cstdlib>

#include "actors/cutline.h"
#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::zoo_frog {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace zoo = actors::zootel_world;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::px;
using drune::types::Body;

constexpr uint16_t kSfxMount = 133;

// On land it is drawn behind the exhibit's glass with the other guests;
// afloat, over its pool's water, which the level's own layer draws (at the
// land's priority the water would hide it whole); once a player has drowned,
// over everything.
constexpr creature::Kind kShape = {.graphic = gfx::gfxFrog, .priority = 3};
constexpr int kAfloatPriority = 2, kDrownedPriority = 1;

struct ZooFrog : ZooFrogData {
    static constexpr const ActorImpl* kind = &ZooFrogImpl;
};

bool facingLeft(const ZooFrogData& f) { return !creature::flipped(f); }
int32_t ahead(const ZooFrogData& f) { return facingLeft(f) ? -1 : 1; }
bool playing(const ZooFrogData& f, uint16_t anim) { return prop::animId(f.anim) == anim; }

// Speeds are in 1/256 px per frame, with up negative.
void hop(Actor* a, ZooFrogData& f, int32_t vx, int32_t vy) {
    setState(a, zfHopping);
    f.vel = {vx, vy};
}

// Resting on land: it turns to a player 11 px or more behind it, and hops
// toward one more than 45 px away once its pause is over.
void restOnLand(Actor* a, ZooFrogData& f, int64_t d) {
    f.vel.x = approach(f.vel.x, 0, 51);
    // d is the player's distance from the frog's middle in pixels, positive to the right, so these
    // are the cases of a player behind it. It turns even while its pause is still running.
    if (facingLeft(f) ? d >= 11 : d <= -11) {
        setState(a, zfTurning);
    } else if (f.timer > 0) {
        --f.timer;
    } else if (d > 45 || d < -45) {
        // Anyone this far off must be ahead, since the test above has caught those behind. At -512
        // with 32 of gravity a frame, the hop rises 17 px.
        hop(a, f, ahead(f) * 256, -512);
    }
}

// Loses 1/32 of the speed a frame: 128 becomes 124. Division rounds toward zero, so both
// directions come to a full stop.
void damp(ZooFrogData& f) { f.vel.x = f.vel.x * 248 / 256; }

// Afloat: it paddles toward a player more than 60 px ahead, turns to one
// 41 px or more behind, and leaps out onto the bank when a wall stops it
// with the player still far ahead.
void restInWater(Actor* a, ZooFrogData& f, int64_t d) {
    if (f.timer > 0) --f.timer;
    // The probe lies 33 px ahead of the middle, which is 19 px past the edge of the 28 px body,
    // and 10 px down.
    const int64_t x = px(static_cast<int32_t>(centreX(a->body))) + ahead(f) * 33;
    const int64_t y = px(static_cast<int32_t>(centreY(a->body))) + 10;
    const bool wall = world::collidePoint({static_cast<int32_t>(x), static_cast<int32_t>(y)}) & zoo::kZooMask;
    if (f.timer > 0) {
        damp(f);
    } else if (facingLeft(f) ? d > 40 : d < -40) {
        setState(a, zfTurning);
    } else if (!wall) {
        if (d > 60 || d < -60)
            f.vel.x = approach(f.vel.x, ahead(f) * 128, 8);
        else
            damp(f);
    } else {
        f.vel.x = approach(f.vel.x, 0, 16);
        if (facingLeft(f) ? d < -60 : d > 60) {
            // Straight up at first; hopStep then adds the forward speed little by little, so it
            // climbs before it moves over the bank.
            hop(a, f, 0, -768);
            // Makes verticalStep use gravity instead of pulling the frog back to the water line.
            f.water = zwLeaving;
        }
    }
}

void hopStep(Actor* a, ZooFrogData& f, bool grounded) {
    if (playing(f, gfx::animFrogRise) && f.vel.y >= 77)
        prop::startAnim(f.anim, gfx::animFrogApex);
    else if (playing(f, gfx::animFrogApex) && prop::animFinished(f.anim))
        prop::startAnim(f.anim, gfx::animFrogFall);
    // Forward speed builds up more slowly when leaving the water, 16 a frame instead of 30.
    f.vel.x = approach(f.vel.x, ahead(f) * 256, f.water == zwLeaving ? 16 : 30);
    if (!grounded) return;
    int64_t pause = 8;
    // Short pauses of 8 separate the hops of a series, and a long one of 20 to 40 ends it.
    // Starting from 2, the first two landings give 8 and the third the long pause, with 1 to 3
    // drawn for the next series.
    if (f.hopsLeft == 0) {
        f.hopsLeft = static_cast<uint8_t>(1 + korri::utils::randomBelow(3));
        pause = 20 + korri::utils::randomBelow(21);
    } else {
        --f.hopsLeft;
    }
    setState(a, zfLanding);
    f.timer = pause;
}

void stateStep(Actor* a, ZooFrogData& f, bool grounded) {
    const int64_t d = systems::player::bodyCenter(mp::mplayerBody(0)).x - px(static_cast<int32_t>(centreX(a->body)));
    switch (f.state) {
        case zfLanding:
            if (prop::animFinished(f.anim)) setState(a, zfResting);
            break;
        case zfResting:
            if (f.water == zwIn)
                restInWater(a, f, d);
            else
                restOnLand(a, f, d);
            break;
        case zfHopping:
            hopStep(a, f, grounded);
            break;
        case zfTurning:
            if (!prop::animFinished(f.anim)) break;
            // The second half of the turn; entering it flips the sprite.
            setState(a, zfTurned);
            f.timer = 25;
            break;
        case zfTurned:
            if (!prop::animFinished(f.anim)) break;
            setState(a, zfResting);
            f.timer = 25;
            break;
        case zfRidden:
            f.vel.x = approach(f.vel.x, 0, 51);
            if (creature::ridden(a)) break;
            setState(a, zfResting);
            f.timer = 30;
            break;
        default:
            break;
    }
}

void setPriority(ZooFrogData& f) {
    uint32_t& attr2 = f.words.attr2;
    // The priority bits themselves remember the drowning, so no separate flag is kept.
    if ((attr2 & prop::kPriorityMask) == prop::priorityBits(kDrownedPriority)) return;  // it stays so
    const int priority = mp::mplayerIsDrowning(0) ? kDrownedPriority : f.water == zwIn ? kAfloatPriority : kShape.priority;
    attr2 = (attr2 & ~prop::kPriorityMask) | prop::priorityBits(priority);
}

void leaveWater(Actor* a, ZooFrogData& f) {
    f.water = zwLand;
    // The body is shorter or taller afloat than ashore, so this height has to change together with
    // water, as it does on entering in update.
    a->body.h = kLandHeight;
}

// Answers false when the frog has gone (its water is gone from under it).
bool verticalStep(Actor* a, ZooFrogData& f, bool grounded) {
    switch (f.water) {
        case zwIn: {
            if (f.waterLine == kNoWater) {
                systems::actors::destroyActor(a);
                return false;
            }
            // A spring toward a body top 14 px above the water line: 10 px too low is -2560, which
            // adds -210 to the speed.
            const int64_t v = (((f.waterLine - 14) * 256 - a->body.y) * 21) / 256 + f.vel.y;
            if (v >= -768 && v <= 768) {
                // The table index comes round about every 36 frames. It hangs on the global timer,
                // so all frogs afloat bob in step.
                const int64_t bob = sin_lut[((world::state.globalTimer * 1800) >> 7) & 511] >> 8;
                f.vel.y = static_cast<int32_t>((v + bob) * 240 / 256);
            } else {
                // Faster than 3 px a frame, as after a fall into the pool, the speed is halved
                // each frame: 1024 becomes 512.
                f.vel.y = static_cast<int32_t>(v * 128 / 256);
            }
            break;
        }
        case zwLeaving:
            if (f.state != zfHopping) {
                leaveWater(a, f);
            } else {
                f.vel.y += 32;
                // At the top of the leap it counts as a land frog again, so coming down on water
                // can put it back afloat.
                if (f.vel.y > 0) leaveWater(a, f);
            }
            break;
        default:
            if (!grounded) f.vel.y += 32;
            break;
    }
    return true;
}

// ---- riders (none in this design: zootel_world.h)

void noticeRider(Actor* a, ZooFrogData& f) {
    const int p = creature::rider(a);
    if (p < 0) {
        f.mountPending = true;
        return;
    }
    if (f.mountPending) drune::audio::playSound(kSfxMount);
    f.mountPending = false;
    // Not tied to the mounting frame: a frog mounted afloat goes into the ridden state once it is
    // out of the water. The last test keeps the animation from restarting each frame.
    if (f.water != zwIn && !mp::mplayerIsDodaRovwell(p) && f.state != zfRidden) setState(a, zfRidden);
}

// ---- the slots

void create(Actor* a, uint32_t) {
    ZooFrogData& f = af::startData<ZooFrog>(a);
    // Read before the body moves 14 px left, so the frog faces the player as seen from its middle.
    const int64_t spawnX = px(a->body.x);
    a->body.x -= 14 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 28;
    a->body.h = kLandHeight;
    a->flags = kFlags;
    f.state = zfResting;
    f.hopsLeft = 2;
    f.timer = 30;
    creature::start(f, kShape, spawnX < systems::player::bodyCenter(mp::mplayerBody(0)).x, gfx::animFrogIdle);
    f.rideTop = px(a->body.y);
}

void update(Actor* a) {
    ZooFrogData& f = dataOf(a);
    f.rideTop = px(a->body.y);
    const bool carried = (a->flags & af::afCarried) != 0;
    a->flags &= ~af::afCarried;
    const uint32_t ground = f.vel.y >= 0 ? world::collideY(a->body, f.vel.y + 256) : 0;
    // Being carried counts as standing, which ends a hop and holds off gravity.
    const bool grounded = carried || (ground & zoo::kZooGround);
    noticeRider(a, f);
    stateStep(a, f, grounded);
    // The frog has been destroyed, so neither a nor f may be used after this.
    if (!verticalStep(a, f, grounded)) return;
    // Up and down the world's own move: zoo walls hold it only across.
    const world::ConveyorPush push = world::getConveyorVel(a->body, f.vel.y);
    if (zoo::moveX_zoo(a->body, f.vel.x + push.push * 256) & zoo::kZooMask) f.vel.x = 0;
    // Liquid is not among the cells that stop it, so it sinks into the pool and floating takes
    // over from there.
    if (world::moveY(a->body, f.vel.y + push.kind * 256, world::cfSolid | world::cfOneWay) & zoo::kZooGround) f.vel.y = 0;
    // Uses the probe made before the move. The pause of 10 lets it settle before it paddles.
    if (f.water != zwIn && (ground & world::cfLiquid)) {
        f.water = zwIn;
        a->body.h = kWaterHeight;
        f.timer = 10;
    }
    drune::anims::update(f.anim);
    const int64_t top = px(a->body.y);
    // Searches 32 px down from the body's top, after the move, so the drawing cuts the sprite at
    // the line for its new place.
    const world::ColumnHit hit =
        world::intersectWorldVertical(px(static_cast<int32_t>(centreX(a->body))), top, top + 32, world::cfLiquid);
    f.waterLine = (hit.flags & world::cfLiquid) ? hit.y - 1 : kNoWater;
    setPriority(f);
}

// Every frame the frame's tiles afresh, the rows under the water line
// cleared; the sprite 2 px left of and 9 px above the body.
void draw(Actor* a) {
    ZooFrogData& f = dataOf(a);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int64_t spriteTop = px(a->body.y) + 11 - 20;
    // Copied each frame even if the animation stands still: clearBelow wipes rows of the tiles,
    // and they must come back when the water line moves.
    prop::copyFrame(f.words, kShape.graphic, creature::frameShown(f, kShape));
    actors::cutline::clearBelow(f.words, kShape.graphic, f.waterLine - spriteTop);
    const int32_t x = static_cast<int32_t>(px(a->body.x) + 14 - 16) - cam.x;
    const int32_t y = static_cast<int32_t>(spriteTop) - cam.y;
    if (x < -32 || x >= 320 || y < -32 || y >= 180) return;
    prop::putSprite(f.words, x, y);
}

void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kShape); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kShape); }
void destroy(Actor* a) {
    creature::destroyGraphics(a, dataOf(a), kShape);
    creature::dropRiders(a);
}

// Never offered to a rider (no twin is rideable); a shrunk rider would sit
// 2 px lower.
void getRideHitbox(Actor* a, int64_t box[5]) {
    const ZooFrogData& f = dataOf(a);
    const int p = creature::rider(a);
    box[0] = px(a->body.x);
    box[1] = px(a->body.y) + (p >= 0 && mp::mplayerIsDodaRovwell(p) ? 2 : 0);
    box[2] = box[0] + a->body.w;
    box[3] = px(a->body.y) + a->body.h;
    box[4] = f.rideTop;
}

const char* getName() { return "ZooFrog"; }

}  // namespace

constexpr ActorImpl ZooFrogImpl = {.getName = getName, .create = create, .destroy = destroy, .update = update,
                                   .draw = draw, .suspend = suspend, .resume = resume,
                                   .getRideHitbox = getRideHitbox, .canSpawn = zoo::canSpawnSpecies<kSpecies>};

ZooFrogData& dataOf(Actor* a) { return af::dataOf<ZooFrog>(a); }

// Starts the state's animation from the table; a state past its six entries keeps the running one.
// Each call with zfTurned flips the sprite, so it must be made once per turn.
void setState(Actor* a, uint8_t state) {
    ZooFrogData& f = dataOf(a);
    static constexpr uint16_t kAnims[6] = {gfx::animFrogLand, gfx::animFrogIdle, gfx::animFrogRise,
                                           gfx::animFrogTurnStart, gfx::animFrogTurnEnd, gfx::animFrogSquashed};
    if (state == zfTurned) f.words.attr1 ^= prop::kHFlip;
    if (state < 6) prop::startAnim(f.anim, kAnims[state]);
    f.state = state;
}

}  // namespace actors::zoo_frog
