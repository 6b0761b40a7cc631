/*
 * Drives the robot from one update per frame: the state step sets the horizontal speed, gravity
 * and the move with its pushes follow, and the animation advances last. Idling leads to a walk, a
 * turn or a notice; a walk ends in idling or a notice; turn and notice fall back to idling once
 * their animation finishes. Facing is kept in the sprite's flip bit, so the probes and the drawing
 * agree on it. Idle and walk share one timer.
 */
#include "actors/zootel/zoo_prisonbot.h"

#include "actors/robots/prisonbot.h"
#include "actors/zootel/zootel_world.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::zoo_prisonbot {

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

constexpr int64_t kPx = 256;

constexpr creature::Kind kShape = {
    .graphic = gfx::gfxPrisonBot, .priority = 3, .spriteOffset = {-32, -38}, .window = {-32, -26, 351, 217}};

// The graphic faces right: the set flip bit faces it left.
bool facingLeft(const ZooPrisonBotData& b) { return creature::flipped(b); }
int64_t ahead(const ZooPrisonBotData& b) { return facingLeft(b) ? -1 : 1; }

// A pixel point in the solid part of its cell, and that cell ground to a twin.
bool groundAt(int64_t x, int64_t y) {
    return world::collidePoint({static_cast<int32_t>(x >> 8), static_cast<int32_t>(y >> 8)}) & zoo::kZooGround;
}

// Leaves the timer to the caller, since a pause on patrol, the wait before a turn and the rest
// after an animation differ in length.
void goIdle(ZooPrisonBotData& b) {
    b.state = zpIdle;
    prop::startAnim(b.anim, gfx::animPrisonBotIdle);
    b.vel.x = 0;
}
// The flip comes at the start, so the animation plays in the new facing and the next shouldTurn
// already probes the new side.
void turn(ZooPrisonBotData& b) {
    b.state = zpTurn;
    b.turnPending = false;
    b.words.attr1 ^= prop::kHFlip;
    prop::startAnim(b.anim, gfx::animPrisonBotTurn);
    b.vel.x = 0;
}
void notice(ZooPrisonBotData& b) {
    b.state = zpNotice;
    b.vel.x = 0;
    prop::startAnim(b.anim, gfx::animPrisonBotKick);
    b.noticeCooldown = 40;
}

void idleStep(Actor* a, ZooPrisonBotData& b) {
    // After a notice the cooldown is 40 and the idle timer 12: eleven frames bring the cooldown
    // down to 29, the twelfth ends the idling, and a walk counts off the rest.
    if (--b.timer <= 0) {
        if (b.turnPending || shouldTurn(a)) {
            turn(b);
        } else {
            b.state = zpWalk;
            b.timer = 240 + korri::utils::randomBelow(241);
            prop::startAnim(b.anim, gfx::animPrisonBotWalk);
        }
    } else if (b.noticeCooldown > 0) {
        --b.noticeCooldown;
    } else if (playerInNoticeBox(a)) {
        notice(b);
    }
}

// One lurching step per walk picture, on the last game frame it shows.
void walkStep(Actor* a, ZooPrisonBotData& b) {
    // The mask keeps the table index within 0 to 15. The speed is written anew each frame, so the
    // drag in update has no say during a walk.
    b.vel.x = b.anim.timer == 0 ? static_cast<int32_t>(ahead(b) * actors::prisonbot::frameWalkSpeeds[b.anim.frame & 15] * kPx) : 0;
    if (shouldTurn(a)) {
        // Carries the decision through the pause: it turns when the idle time ends, even if the
        // obstacle has moved away by then.
        b.turnPending = true;
        b.timer = 30 + korri::utils::randomBelow(11);
        goIdle(b);
    } else if (--b.timer == 0) {
        b.timer = 60 + korri::utils::randomBelow(41);
        goIdle(b);
    } else if (b.noticeCooldown > 0) {
        --b.noticeCooldown;
    } else if (b.anim.frame >= 3 && b.anim.frame <= 10 && playerInNoticeBox(a)) {
        notice(b);
    }
}

void create(Actor* a, uint32_t) {
    ZooPrisonBotData& b = af::startData<ZooPrisonBotData>(a);
    // Taken before the shift: the body starts 12 px to the left and is 28 px wide, so its centre
    // lies 2 px right of the spawn point, the x the player is compared with.
    const int64_t spawnX = a->body.x;
    a->body.x -= 12 * 256;
    a->body.y -= 15 * 256;
    a->body.w = 28;
    a->body.h = 46;
    a->flags = kFlags;
    b.state = zpIdle;
    b.timer = 30;
    creature::start(b, kShape, centreX(mp::mplayerBody(0)) < spawnX + 2 * kPx, gfx::animPrisonBotIdle);
}

void update(Actor* a) {
    ZooPrisonBotData& b = dataOf(a);
    b.vel.x = approach(b.vel.x, 0, 51);
    switch (b.state) {
        case zpIdle:
            idleStep(a, b);
            break;
        case zpWalk:
            walkStep(a, b);
            break;
        case zpTurn:
        case zpNotice:
            if (prop::animFinished(b.anim)) {
                b.timer = 12;
                goIdle(b);
            }
            break;
        default:
            break;
    }
    b.vel.y += 51;
    // Without this reset gravity would pile up 51 a frame while it stands, and it would leave a
    // ledge at full falling speed.
    if (zoo::moveWithPush(a->body, b.vel).y & zoo::kZooGround) b.vel.y = 0;
    drune::anims::update(b.anim);
}

void draw(Actor* a) { creature::drawSprite(a, dataOf(a), kShape); }
void suspend(Actor* a) { creature::suspendGraphics(a, dataOf(a), kShape); }
void resume(Actor* a) { creature::resumeGraphics(a, dataOf(a), kShape); }
void destroy(Actor* a) { creature::destroyGraphics(a, dataOf(a), kShape); }
const char* getName() { return "ZooPrisonBot"; }

}  // namespace

constexpr ActorImpl ZooPrisonBotImpl = {.getName = getName, .create = create, .destroy = destroy, .update = update,
                                        .draw = draw, .suspend = suspend, .resume = resume,
                                        .canSpawn = zoo::canSpawnSpecies<kSpecies>};

ZooPrisonBotData& dataOf(Actor* a) { return af::dataOf<ZooPrisonBotData>(a); }

bool shouldTurn(Actor* a) {
    const ZooPrisonBotData& b = dataOf(a);
    const Body& body = a->body;
    const int64_t cx = centreX(body), cy = centreY(body), d = ahead(b);
    // Half the body is 14 px wide and 23 px high, so this probes 1 px past its front edge and 3 px
    // above its feet.
    if (groundAt(cx + d * 15 * kPx, cy + 20 * kPx)) return true;
    // The ledge probes lie 2 px below the feet and 8 px outside each side. With no ground on
    // either side, as in mid-air, it doesn't turn.
    const int64_t probeY = body.y + int64_t{body.h} * kPx + 2 * kPx;
    const bool left = groundAt(body.x - 8 * kPx, probeY), right = groundAt(body.x + (body.w + 8) * kPx, probeY);
    if (facingLeft(b) ? (right && !left) : (left && !right)) return true;
    return aiutils::insideObstructiveActor(cx + d * 20 * kPx, cy + 20 * kPx);
}

bool playerInNoticeBox(Actor* a) {
    const Body& body = a->body;
    const Body p = mp::mplayerBody(0);
    const int64_t y = body.y + int64_t{body.h - 20} * kPx;
    // The box has no height of its own: the player's body must span this one line. Touching edges
    // count.
    if (y < p.y || y > p.y + int64_t{p.h} * kPx) return false;
    const int64_t cx = centreX(body);
    const bool left = facingLeft(dataOf(a));
    const int64_t from = left ? cx - 30 * kPx : cx, to = left ? cx : cx + 30 * kPx;
    return from <= p.x + int64_t{p.w} * kPx && to >= p.x;
}

}  // namespace actors::zoo_prisonbot
