/*
 * Runs a walking creature that curls up and rolls off as a ball when it sees the first player.
 * Each update looks for a rider, runs the current state's step to set speed and animation, adds
 * gravity, moves the body and then clears the speed on a side that met something. An attack goes
 * through wind-up, curl, rev, roll and bounce and ends in idle; walking, idling and turning fill
 * the time between. A landing rider breaks into this and starts the trampoline.
 */
#include "actors/zootel/zoo_chiggy.h"

#include "actors/creatures/chiggy_parts.h"
#include "actors/creatures/ram.h"
#include "actors/zootel/zootel_world.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::zoo_chiggy {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace zoo = actors::zootel_world;
namespace parts = actors::chiggy::parts;
using creature::approach;
using creature::px;
using drune::types::Body;
using drune::types::Vec2i;

constexpr uint16_t kSfxSpot = 11, kSfxThud = 82, kSfxRev = 126;
constexpr int kReach = 5;
// How far the ride top sinks as the trampoline squashes, by its entry.
constexpr int64_t kSquashOffsets[7] = {5, 4, 3, 2, 1, -1, -3};

constexpr creature::Kind kShape = {
    .graphic = gfx::gfxChiggy, .priority = 3, .spriteOffset = {-32, -15}, .window = {-32, -17, 351, 194}};

struct ZooChiggy : ZooChiggyData {
    static constexpr const ActorImpl* kind = &ZooChiggyImpl;
};

bool facingLeft(const ZooChiggyData& c) { return !creature::flipped(c); }
int32_t ahead(const ZooChiggyData& c) { return facingLeft(c) ? -1 : 1; }
bool playing(const ZooChiggyData& c, uint16_t anim) { return prop::animId(c.anim) == anim; }
Body shifted(const Body& b, int32_t dx, int32_t dy) { return {b.x + dx, b.y + dy, b.w, b.h}; }

void idle(ZooChiggyData& c, int64_t timer) {
    c.state = zcIdle;
    c.timer = timer;
    prop::startAnim(c.anim, gfx::animChiggyIdle);
}
void turn(ZooChiggyData& c) { parts::turnRound(c, gfx::animChiggyTurn); }

void windUp(Actor* a, ZooChiggyData& c) {
    c.state = zcWindUp;
    // The flag lasts for the charge, not for good: update counts keepAlive down and clears the
    // flag once it finds 0.
    a->flags |= af::afNeverDespawn;
    c.keepAlive = kKeepAlive;
    c.timer = 4;
    drune::anims::change(c.anim, zudoAnimData[gfx::animChiggyIdle]);
}

bool sees(Actor* a, const ZooChiggyData& c) { return mp::mplayerIsAffectable(0) && checkSeenPlayer(a, facingLeft(c)); }

void spinToward(ZooChiggyData& c, int32_t step, int32_t top) {
    c.spin = static_cast<int16_t>(approach(c.spin, ahead(c) * top, step));
    // The angle is 16 bits wide and wraps by itself, 65536 being a full turn; at the rev's top
    // spin of 3600 a turn takes about 18 steps.
    c.angle = static_cast<uint16_t>(c.angle + c.spin);
}

void curlStep(Actor* a, ZooChiggyData& c) {
    if (playing(c, gfx::animChiggyCurl)) {
        if (prop::animFinished(c.anim)) {
            prop::startAnim(c.anim, gfx::animChiggyBall);
            // A small hop: gravity takes 76 off before the move, so the first step lifts it 692 /
            // 256, about 2.7 pixels.
            c.vel = {0, -768};
        }
        return;
    }
    spinToward(c, 336, 1800);
    // Looks one pixel ahead and two down. The hop's first step already clears that on level
    // ground, so the rev starts when the ball comes down again, not at once.
    if (!(world::collide(shifted(a->body, ahead(c) * 256, 2 * 256)) & zoo::kZooGround)) return;
    c.vel.x = 0;
    drune::audio::duckSong(128, 30, 4);
    drune::audio::playSound(kSfxRev, 1280);
    c.timer = 50;
    c.state = zcRev;
    prop::startAnim(c.anim, gfx::animChiggyBall);
    c.lastCellFlags = 0;
}

void rollStep(Actor* a, ZooChiggyData& c) {
    const int32_t f = ahead(c);
    // Tested 2 pixels up so that the floor it rolls on does not count as a wall; the test 2 pixels
    // down reads the ground ahead.
    const uint32_t above = world::collide(shifted(a->body, f * 256, -2 * 256));
    const uint32_t below = world::collide(shifted(a->body, f * 256, 2 * 256));
    // On flat ground it gains 16 a step, 64 steps from rest to 1024. A slope lets it gain 48, but
    // a steep one holds the top speed to 768.
    c.vel.x = approach(c.vel.x, f * ((below & world::cfSteepSlope) ? 768 : 1024), (below & world::cfSlope) ? 48 : 16);
    const bool blocked = actors::ram::into(a, {.kind = kHitKind, .source = a, .damage = kHitDamage, .player = 0});
    // On a steep slope the ground itself can show up in the upper test, so there only a blocked
    // ram makes it bounce.
    if (blocked || ((above & zoo::kZooMask) && !(below & world::cfSteepSlope))) {
        c.vel.y = -1280;
        c.state = zcBounce;
        c.vel.x = -f * 563;
        prop::startAnim(c.anim, gfx::animChiggyBall);
        drune::audio::playSound(kSfxThud, 1280);
        return;
    }
    // Ties the spin to the speed, sign included: 1024 gives 1024 * 600 / 256 = 2400 a step.
    c.spin = static_cast<int16_t>((c.vel.x * 600) >> 8);
    c.angle = static_cast<uint16_t>(c.angle + c.spin);
    // Looks where this step's speed will take it. On a slope the downward speed is dropped; coming
    // off one at more than 2 pixels a step launches the ball.
    const uint32_t met = world::collide(shifted(a->body, c.vel.x, 0));
    if (met & world::cfSlope) {
        c.vel.y = std::min(c.vel.y, 0);
    } else if ((c.lastCellFlags & world::cfSlope) && (c.vel.x > 512 || c.vel.x < -512)) {
        c.vel.y = -919;  // off a slope's top
        c.timer = 5;
    }
    // Update adds 76 in the same step, so the two cancel and the launch keeps its -919 for 5
    // steps, a climb of about 18 pixels if nothing is met. The rev leaves the timer at 0, so a
    // roll does not begin with this.
    if (c.timer > 0) {
        c.vel.y -= 76;  // no gravity for the launch's frames
        --c.timer;
    }
    c.lastCellFlags = met;
}

void bounceStep(Actor* a, ZooChiggyData& c) {
    c.vel.x = approach(c.vel.x, 0, 4);
    c.spin = static_cast<int16_t>(approach(c.spin, 0, 40));
    c.angle = static_cast<uint16_t>(c.angle + c.spin);
    actors::ram::into(a, {.kind = kHitKind, .source = a, .damage = kHitDamage, .player = 0});
    // The bounce's first move lifts it nearly 5 pixels, so this does not find the floor it has
    // just left.
    if (world::collide(shifted(a->body, 0, 256))) idle(c, 20);
}

void stateStep(Actor* a, ZooChiggyData& c) {
    switch (c.state) {
        case zcIdle:
            c.vel.x = 0;
            if (sees(a, c) && !mp::mplayerIsDodaRovwell(0)) {
                windUp(a, c);
            } else if (--c.timer <= 0) {
                if (c.turnNext) {
                    turn(c);
                } else {
                    c.state = zcWalk;
                    c.timer = 90 + korri::utils::randomBelow(150);
                    prop::startAnim(c.anim, gfx::animChiggyWalk);
                }
            }
            break;
        case zcWalk:
            parts::walk(c);
            if (sees(a, c)) {
                windUp(a, c);
            } else if (zoo::shouldTurn_zoo(a, facingLeft(c))) {
                turn(c);
            } else if (--c.timer <= 0) {
                // Chosen now, one time in three, and acted on when the idle that follows runs out.
                c.turnNext = korri::utils::randomBelow(3) == 0;
                const int64_t timer = 30 + korri::utils::randomBelow(60);
                idle(c, timer);
            }
            break;
        case zcTurn:
            c.vel.x = 0;
            if (prop::animFinished(c.anim)) idle(c, 12);
            break;
        case zcWindUp:
            c.vel.x = 0;
            if (--c.timer > 0) break;
            drune::audio::playSound(kSfxSpot);
            c.state = zcCurl;
            prop::startAnim(c.anim, gfx::animChiggyCurl);
            c.spin = 0;
            c.timer = 0;
            // A half turn together with the upside-down mirroring in draw makes a left-right
            // mirror image, so both facings start the ball in matching poses.
            c.angle = facingLeft(c) ? 0 : 0x8000;
            break;
        case zcCurl:
            curlStep(a, c);
            break;
        case zcRev:
            spinToward(c, 672, 3600);
            if (--c.timer > 0) break;
            c.state = zcRoll;
            prop::startAnim(c.anim, gfx::animChiggyBall);
            c.lastCellFlags = 0;
            break;
        case zcRoll:
            rollStep(a, c);
            break;
        case zcRidden:
            if (parts::trampoline(a, c)) idle(c, 6);
            break;
        case zcBounce:
            bounceStep(a, c);
            break;
        default:
            break;
    }
}

// ---- riders (none in this design: zootel_world.h)

int64_t rideTopOf(const Actor* a, const ZooChiggyData& c) {
    // The range check keeps the frame inside the table of seven. The top sinks to 11 + 5 = 16
    // pixels below the body's at entry 0 and rises to 8 below at entry 6.
    const bool squashing = c.state == zcRidden && c.anim.frame >= 0 && c.anim.frame < 7;
    return px(a->body.y) + 11 + (squashing ? kSquashOffsets[c.anim.frame] : 0);
}

void noticeRider(Actor* a, ZooChiggyData& c) {
    // The call stands first so that it runs in each update, also while already ridden; the state
    // test then keeps the squash from restarting.
    if (!parts::noticeRider(c, creature::ridden(a)) || c.state == zcRidden) return;
    c.state = zcRidden;
    prop::startAnim(c.anim, gfx::animChiggySquash);
}

// ---- the slots

void create(Actor* a, uint32_t) {
    ZooChiggyData& c = af::startData<ZooChiggy>(a);
    // Kept before the box is shifted, so that it turns toward the player from the spawn point
    // itself.
    const int64_t spawnX = px(a->body.x);
    a->body.x -= 12 * 256;
    a->body.y -= 6 * 256;
    a->body.w = 24;
    a->body.h = 23;
    a->flags = kFlags;
    c.state = zcIdle;
    c.timer = 30;
    c.uploadNow = false;
    creature::start(c, kShape, spawnX < systems::player::bodyCenter(mp::mplayerBody(0)).x, gfx::animChiggyIdle);
    c.rideTop = rideTopOf(a, c);
}

void update(Actor* a) {
    ZooChiggyData& c = dataOf(a);
    c.rideTop = rideTopOf(a, c);
    if (c.keepAlive == 0)
        a->flags &= ~af::afNeverDespawn;
    else
        --c.keepAlive;
    noticeRider(a, c);
    stateStep(a, c);
    drune::anims::update(c.anim);
    // Gravity also acts at rest, so the floor is met and the speed cleared again each step. The
    // speed is kept in fall for the thud: four steps of falling from rest give 304 and stay
    // silent, the fifth gives 380 and sounds.
    const int32_t fall = c.vel.y += 76;
    const zoo::Moved met = zoo::moveWithPush(a->body, c.vel);
    if (met.x & zoo::kZooMask) c.vel.x = 0;
    if (met.y & zoo::kZooGround) {
        if (fall >= 305) drune::audio::playSound(kSfxThud, 1280);
        c.vel.y = 0;
    }
}

// Rolling, it is a turning ball: an affine sprite, its matrix mirrored
// upside down while it faces right; with no matrix or entry left it is not
// drawn that frame.
void draw(Actor* a) {
    ZooChiggyData& c = dataOf(a);
    if (!playing(c, gfx::animChiggyBall)) {
        creature::drawSprite(a, c, kShape);
        return;
    }
    prop::copyFrameWhenStarted(c.words, kShape.graphic, c.anim);
    Vec2i at;
    if (!creature::spriteAt(a, kShape, at)) return;
    int32_t m[4];
    creature::turnMatrix(c.angle, !facingLeft(c), m);
    prop::SpriteWords w = c.words;
    w.attr0 = (w.attr0 & ~0x300u) | 0x100u;
    prop::putAffineSprite(w, at.x, at.y, m);
}

void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kShape); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kShape); }
void destroy(Actor* a) {
    creature::destroyGraphics(a, dataOf(a), kShape);
    creature::dropRiders(a);
}
void getRideHitbox(Actor* a, int64_t box[5]) {
    ZooChiggyData& c = dataOf(a);
    parts::rideBox(a, c, box);
    // Replaces the top from rideBox, so that the box follows the squash just as rideTop does.
    box[1] = rideTopOf(a, c);
}
const char* getName() { return "ZooChiggy"; }

}  // namespace

constexpr ActorImpl ZooChiggyImpl = {.getName = getName, .create = create, .destroy = destroy, .update = update,
                                     .draw = draw, .suspend = suspend, .resume = resume,
                                     .getRideHitbox = getRideHitbox, .canSpawn = zoo::canSpawnSpecies<kSpecies>};

ZooChiggyData& dataOf(Actor* a) { return af::dataOf<ZooChiggy>(a); }

int64_t eyeLine(const Actor* a) {
    const int64_t bottom = px(a->body.y) + a->body.h;
    const Body p = mp::mplayerBody(0);
    // The line is raised only for a player standing on a floor more than 7 pixels above its own
    // bottom. With the bottom at 200, feet at 192 give 178; feet at 193, or a player in the air,
    // give 194, so a jump does not lift its gaze.
    const bool higher = mp::mplayerFields(0).onFloor && px(p.y) + p.h < bottom - 7;
    return bottom - (higher ? 22 : 6);
}

bool checkSeenPlayer(Actor* a, bool lookLeft) { return zoo::seesPlayer(a, lookLeft, eyeLine(a), kReach); }

}  // namespace actors::zoo_chiggy
