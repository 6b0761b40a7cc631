/*
 * Runs one boss bear as a state machine that moves, animates and draws it, fires its shots, throws
 * its grenades and lands its kicks. The actor system enters through BossBearImpl; update
 * dispatches on the state, and the handlers move on through setState, which prepares the next
 * state's animation, timer and counters. Handlers that move the body themselves skip commonTail,
 * which gives the others gravity and animation. The data lives in the actor's Bear record, so
 * create comes first, and target must be stored before a run or jump is entered. Tiles and palette
 * are held from take to give.
 */
#include "actors/ostrovanboss/bear.h"

#include <algorithm>
#include <cstdlib>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/grenade.h"
#include "actors/mech/fallingplatform.h"
#include "actors/ostrovanboss/bear_internal.h"
#include "actors/ostrovanboss/coordinator.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "drune/utils.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/oam.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/gunfx.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::ostrovanboss {

using namespace detail;

namespace {

namespace world = systems::world;
namespace player = systems::player;
namespace anims = drune::anims;
using systems::actors::HitInfo;

constexpr uint16_t bearGfx[2] = {gfx::gfxDravik, gfx::gfxKestrin};
// The offsets mirror each other: the body's centre lies 41 pixels from the left of the 64-pixel
// picture, and 64 - 41 = 23 pixels once it is flipped.
constexpr int32_t xOffset[2] = {-41, -23};  // the sprite's left from the centre, by facing right
constexpr uint16_t enemyShootingSounds[3] = {21, 22, 23};
constexpr uint16_t kSfxHurt = 16, kSfxSizzle = 102, kSfxReload = 75;
constexpr uint8_t kLayer = 100;
constexpr int kTileAlign = 6;  // 64 tiles a picture, aligned to 64
constexpr int32_t kSize = 64;  // pixels, the picture's side

constexpr int16_t kAimMayKickTime = 45, kAimTime = 20, kRecoverTime = 60, kHurtTime = 20, kDazeTime = 60,
                  kLongDazeTime = 240;
constexpr uint8_t kShots = 5;
constexpr int16_t kApexAt = 19;    // the jump's update that starts the apex pictures
// The curve's parameter is 5 x timer: update 51 gives 255, still on the curve, and update 52 gives
// 260, past 256, which puts the bear on the target exactly.
constexpr int32_t kArcStep = 5;    // of 256 along the curve, each update
constexpr int32_t kArcHeight = 64 * 256;
// From rest the speed climbs 76, 152 and so on to 456, and the seventh update caps it at 512, 2
// pixels a frame. Near the goal an update keeps 204/256 of it, about 80 percent.
constexpr int32_t kRunSpeed = 512, kRunAccel = 76, kRunStopWithin = 8 * 256, kRunGlide = 204, kRunStop = 51;
constexpr int32_t kDazeDrag = 25;
constexpr int32_t kShotSpeed = 1536, kShotSpread = 51;
constexpr int64_t kFuse = 60;
constexpr int32_t kKickReach = 34;
constexpr int32_t kFlagsLive = systems::actors::afShootable | systems::actors::afHitByFallingPlatforms;
// The stretched picture: a sixth as wide, about 1.4 times as tall.
constexpr int32_t kStretchPa = 1536, kStretchPd = 179;

uint16_t graphicOf(const Bear& b) { return bearGfx[b.bearIndex]; }

// The step is cut short at the goal, so the value settles there instead of swinging around it: 456
// towards 512 by 76 gives 512.
int32_t towards(int32_t v, int32_t goal, int32_t step) {
    return v < goal ? std::min(v + step, goal) : std::max(v - step, goal);
}

// Tiles and palette are held only while the bear is resumed.
void take(Bear& b) {
    // The held flag pairs one take with one give. Create and resume take, suspend and destroy
    // give, so a bear destroyed while suspended does not give its graphics back twice.
    if (b.held) return;
    prop::takeGraphics(b.words, graphicOf(b), kTileAlign);
    // Newly taken tiles do not hold the bear's picture yet; voiding the remembered frame makes the
    // next copyCurrent copy it, even if the animation has not moved.
    b.shownFrame = 0xFFFF;
    b.held = true;
}

void give(Bear& b) {
    if (!b.held) return;
    prop::giveGraphics(b.words, graphicOf(b));
    b.held = false;
}

void copyCurrent(Bear& b) {
    const uint16_t frame = prop::graphicFrame(b.anim);
    // Skips the copy when the tiles already show this frame. The held test keeps a suspended bear
    // from writing to tiles it has given back.
    if (frame == b.shownFrame || !b.held) return;
    prop::copyFrame(b.words, graphicOf(b), frame);
    b.shownFrame = frame;
}

// The hurt pictures take turns; from any other, a coin decides.
void playHurt(Bear& b) {
    const uint16_t now = playing(b);
    if (now == anHurtA) play(b, anHurtB);
    else if (now == anHurtB) play(b, anHurtA);
    else play(b, (korri::utils::prngStep() & 1) ? anHurtB : anHurtA);
    // This step is taken whichever picture was chosen, so a coin toss uses two steps and an
    // alternation one. Removing it would shift the later draws from the generator.
    korri::utils::prngStep();
}

// The jump's curve from the feet to the target, 64 pixels over the higher end.
void setUpArc(Actor* a, Bear& b) {
    b.arcStart = bottomCentre(a);
    // The curve does not reach its control point: on a level jump it peaks halfway, at t = 128,
    // only 32 pixels above the feet.
    b.arcControl = {(b.arcStart.x + b.target.x) / 2, std::min(b.target.y, bottom(a)) - kArcHeight};
}

// The inverse of bottomCentre: half a width in 24.8 is w * 128, so the 22-pixel body starts 2816
// units, or 11 pixels, left of the point.
void putBottomCentre(Actor* a, Vec2f p) {
    a->body.x = p.x - a->body.w * 128;
    a->body.y = p.y - a->body.h * 256;
}

int difficulty() { return std::min<int>(savedata::opts.difficulty, 2); }

// The cell under the feet is acid: one pixel below the bottom-centre lies
// inside its cell's solid part, and that cell is liquid.
bool inAcid(const Actor* a) {
    // Positions drop to whole pixels, then to 16-pixel cells: a bottom at pixel 911 tests pixel
    // 912, which is in row 57.
    const int64_t x = centreX(a) >> 8, y = (bottom(a) >> 8) + 1;
    const int64_t cx = x >> 4, cy = y >> 4;
    const world::CellKind kind = world::cellAt(cx, cy);
    if (!(world::cellFlags[kind] & world::cfLiquid)) return false;
    const world::PixelRect r = world::getCellHitbox(cx, cy, x, kind);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void turnAround(Bear& b) {
    b.facingRight = !b.facingRight;
    play(b, anTurn);
}

int32_t ahead(const Bear& b, int32_t pixels) { return (b.facingRight ? pixels : -pixels) * 256; }

// Where a bear's grenades leave its paw.
Vec2f throwPoint(Actor* a, const Bear& b) { return {centreX(a) + ahead(b, 30), a->body.y + 9 * 256}; }

void throwGrenade(Actor* a, const Bear& b, Vec2f velocity) {
    actors::grenade::throwGrenade(throwPoint(a, b), velocity, kFuse, actors::grenade::kLandOnPlatforms);
}

// ---- the states' updates

void run(Actor* a, Bear& b) {
    // turnPending allows one turn at the start of a run. The update that turns leaves it set, but
    // the bear then faces its goal, so the next update clears it. A run that starts in the air
    // clears it at once and keeps its old facing.
    const bool wrongWay = b.facingRight != (b.target.x >= centreX(a));
    if (b.onGround && b.turnPending && wrongWay) {
        b.facingRight = b.target.x >= centreX(a);
        play(b, anTurn);
    } else {
        b.turnPending = false;
        if (animEnded(b)) {
            if (b.onGround) play(b, anRun);
            else airPictures(b);
        }
    }
    const int32_t dx = b.target.x - centreX(a);
    // Beyond 8 pixels from the goal the bear speeds up towards it; within them it glides until
    // slow enough to stop. The idle state set there does not end this update, so the move below
    // still happens, with no sideways speed.
    if (std::abs(dx) > kRunStopWithin) {
        b.vel.x = towards(b.vel.x, dx > 0 ? kRunSpeed : -kRunSpeed, kRunAccel);
    } else {
        b.vel.x = (b.vel.x * kRunGlide) >> 8;
        if (b.vel.x < kRunStop) {  // signed: a bear going left stops at once
            setState(a, bsIdle);
            b.vel.x = 0;
        }
    }
    // Gravity is added even on the ground, so that moveY presses the bear down and reports the
    // floor again; that is how walking off a ledge is noticed.
    b.vel.y += kGravity;
    // Only solid cells block the way across; the wider feet mask below adds the one-way cells,
    // which a bear can run through but stand on.
    const bool walled = (world::moveX(a->body, b.vel.x, kWallMask) & world::cfSolid) != 0;
    if (walled) b.vel.x = 0;
    const bool wasOnGround = b.onGround;
    const bool landed = (world::moveY(a->body, b.vel.y, kFeetMask) & kFeetMask) != 0;
    if (landed) {
        b.vel.y = 0;
        b.onGround = true;
    } else {
        b.onGround = false;
    }
    // A wall between the bear on its feet and the point it runs to (a run
    // that fell short into a pit): it jumps there on its arc instead.
    if (walled && b.onGround && std::abs(dx) > kRunStopWithin) {
        setState(a, bsJump);
        return;
    }
    // A turn under way is left to finish; airPictures then picks the picture for the fall.
    if (wasOnGround && !b.onGround && playing(b) != anTurn) play(b, anFalling);
    anims::update(b.anim);
}

// States 2 and 14: the bottom-centre rides the curve, 52 updates in all.
void arc(Actor* a, Bear& b) {
    ++b.timer;
    const int32_t t = kArcStep * b.timer;
    if (b.state == bsJump) {
        if (b.timer == kApexAt) play(b, anApex);
        else if (animEndedIs(b, anApex)) play(b, anFalling);
    }
    const Vec2f was = bottomCentre(a);
    // The body is placed straight on the curve without any test against the world, so walls and
    // ledges do not stop a jump.
    const Vec2f now = t > 256 ? b.target : drune::utils::bezierLerp(b.arcStart, b.arcControl, b.target, t);
    putBottomCentre(a, now);
    // The step just made is kept as the speed, so a bear struck in mid-jump carries it into the
    // states that follow.
    b.vel = {now.x - was.x, now.y - was.y};
    if (t > 256) setState(a, b.state == bsJump ? bsLand : bsDazed);
    anims::update(b.anim);
}

// The countdown runs only while the aiming animation plays, not while the gun is raised. With
// mayKick, a kick goes before a shot and a shot before a turn, and a turn costs the time already
// aimed, because entering the aim state again sets the timer back to 45.
void aim(Actor* a, Bear& b, bool mayKick) {
    if (animEndedIs(b, anRaiseGun)) {
        play(b, anAiming);
        systems::gunfx::createReloadShine({(centreX(a) + ahead(b, 33)) >> 8, (bottom(a) >> 8) - 20});
        drune::audio::playSound(kSfxReload);
    }
    if (!mayKick) {
        if (playing(b) == anAiming && --b.timer <= 0) setState(a, bsShoot);
        return;
    }
    if (player::isAffectable() && playerInKickRange(a, kKickRange)) {
        setState(a, bsKick);
    } else if (facesPlayer(a)) {
        // The order of the tests matters: the timer is lowered last, so a passive bear holds its
        // aim without counting down.
        if (playing(b) == anAiming && b.pattern != ptPassive && --b.timer <= 0) setState(a, bsShoot);
    } else {
        setState(a, bsTurn);
    }
}

void shoot(Actor* a, Bear& b) {
    // One shot goes off each time the firing animation starts entry 1, so the animation sets the
    // pace and the count only says when to stop.
    if (!anims::startedEntry(b.anim, 1)) return;
    const Vec2f muzzle = {centreX(a) + ahead(b, 30), bottom(a) - 23 * 256};
    // Draws 0 to 102 and takes off 51, which gives a vertical speed from -51 to 51, at most about
    // a fifth of a pixel a frame.
    const int32_t spread = korri::utils::randomBelow(2 * kShotSpread + 1) - kShotSpread;
    actors::bullet::fire(muzzle, {b.facingRight ? kShotSpeed : -kShotSpeed, spread}, -1, true, -1, 0);
    drune::systems::rumbler::quickRumble(153, 51, 3, 0, -1);
    drune::audio::playSound(enemyShootingSounds[korri::utils::randomBelow(3)]);
    if (--b.count > 0) return;
    if (b.pattern == ptShooter) {
        // Entering idle starts the idle animation, so the lowering of the gun has to be played
        // after it to be seen.
        setState(a, bsIdle);
        play(b, anLowerGun);
    } else {
        setState(a, bsRecover);
    }
}

void recover(Actor* a, Bear& b) {
    // The old value is tested, so a timer of 60 ends the state on the 60th update. Meanwhile the
    // lowered gun gives way to the idle animation.
    if (b.timer-- == 1) setState(a, bsIdle);
    else if (animEndedIs(b, anLowerGun)) play(b, anIdle);
}

void turn(Actor* a, Bear& b) {
    if (!animEndedIs(b, anTurn)) return;
    // A shooter goes back to aiming. A bear with the idle pattern stays in this state, on its
    // finished turn.
    if (b.pattern == ptShooter) setState(a, bsAimMayKick);
    else if (b.pattern != ptIdle) setState(a, bsIdle);
}

// States 9 and 11 turn first when they must; then the wind-up, the throw
// and back to idle.
void windUpAndThrow(Actor* a, Bear& b, bool mustTurn, Vec2f velocity) {
    // setState has already started the wind-up. The first update may replace it with a turn, after
    // which the wind-up starts afresh; mustTurn is not looked at again in this throw.
    if (b.turnPending) {
        b.turnPending = false;
        if (mustTurn) turnAround(b);
    }
    if (animEndedIs(b, anTurn)) {
        play(b, anWindUp);
    } else if (animEndedIs(b, anWindUp)) {
        play(b, anThrow);
        throwGrenade(a, b, velocity);
    } else if (animEndedIs(b, anThrow)) {
        setState(a, bsIdle);
    }
}

void grenadeAtArena(Actor* a, Bear& b) {
    const int spot = closestArenaLocation(bottomCentre(a));
    // The two flags have opposite senses, so equal values mean the wrong way: left required (1)
    // while facing right (1), or right required (0) while facing left (0).
    const bool mustTurn = (initialGrenadeFacingLeftRequirement[spot] != 0) == b.facingRight;
    windUpAndThrow(a, b, mustTurn, initialGrenadeVelocities[spot]);
}

// Aimed at the player: faster the further away, high when the player is above.
void aimedGrenade(Actor* a, Bear& b) {
    const Vec2f from = throwPoint(a, b);
    const Vec2i centre = {player::state.body.x + player::state.body.w * 128,
                          player::state.body.y + player::state.body.h * 128};
    // The distance is in 24.8: a player 120 pixels away gives 30720 / 60 + 210 = 722, nearly 3
    // pixels a frame.
    const int32_t speed = std::abs(from.x - centre.x) / 60 + 210;
    // Worked out anew each update but used only on the one that throws, so the speed follows the
    // player up to the release, while the side stays the one chosen at the start.
    const Vec2f v = {b.facingRight ? speed : -speed, centre.y < from.y ? -768 : -256};
    windUpAndThrow(a, b, !facesPlayer(a), v);
}

void volley(Actor* a, Bear& b) {
    if (animEndedIs(b, anWindUp)) {
        play(b, anThrow);
        // The count must be 0 to 2 on entry: facing left uses entries 0 to 2 and facing right 3 to
        // 5. A volley begun with count 2 throws three times, with entries 2, 1 and 0 of its half.
        throwGrenade(a, b, hybridGrenadeVelocities[b.count + 3 * (b.facingRight ? 1 : 0)]);
    } else if (animEndedIs(b, anThrow)) {
        if (b.count == 0) {
            setState(a, bsIdle);
        } else {
            --b.count;
            setState(a, bsGrenadeVolley);
        }
    }
}

void hurt(Actor* a, Bear& b) {
    if (--b.timer <= 0) setState(a, inAcid(a) ? bsBurn : bsDazed);
}

void burn(Actor* a, Bear& b) {
    --b.timer;
    // Counting down from 20, the even values 18 to 0 give ten puffs, each at a random point along
    // the feet.
    if (b.timer % 2 == 0) {
        const int32_t x = a->body.x + korri::utils::randomBelow(a->body.w * 256);
        systems::gunfx::puff({x, bottom(a)});
    }
    if (b.timer <= 0) setState(a, bsJumpOut);
}

void dazed(Actor* a, Bear& b) {
    --b.timer;
    if (b.daze) {
        b.daze->x = centreX(a) >> 8;
        b.daze->y = (a->body.y >> 8) - 4;
    }
    // A sideways speed left from an interrupted run or jump is spent here, since commonTail moves
    // the body only up and down. From 512, losing 25 an update, the slide lasts 21 updates.
    b.vel.x = towards(b.vel.x, 0, kDazeDrag);
    b.vel.y += kGravity;
    if (world::moveX(a->body, b.vel.x, kWallMask) & world::cfSolid) b.vel.x = 0;
    if (world::moveY(a->body, b.vel.y, kFeetMask) & kFeetMask) b.vel.y = 0;
    if (b.timer <= 0) setState(a, inAcid(a) ? bsBurn : bsRecover);
    anims::update(b.anim);
}

void kick(Actor* a, Bear& b) {
    // The blow lands only when the animation starts entry 3. Its reach of 34 pixels is 4 more than
    // the range that starts a kick, so a small step back does not escape it.
    if (anims::startedEntry(b.anim, 3) && playerInKickRange(a, kKickReach) && player::isDamageable()) {
        player::State& p = player::state;
        // Read before the hit, so that whatever the hit does to the shield cannot change whether
        // the player is sent rolling.
        const bool shieldUp = p.hasShield && p.shieldRegenTimer == 0;
        player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
        // Set after the hit so that these values stand: 3 pixels a frame away from the bear and 2
        // upwards.
        p.knockbackVel = {b.facingRight ? 768 : -768, -512};
        if (shieldUp) {
            p.vel = {};
            player::beginRolling();
        }
    }
    if (animEndedIs(b, anKick)) setState(a, bsIdle);
}

// ---- the kind

const char* getName() { return "BossBear"; }

void create(Actor* a, uint32_t param) {
    Bear& b = systems::actors::startData<Bear>(a);
    a->body.w = kBodyWidth;
    a->body.h = kBodyHeight;
    a->layer = kLayer;
    a->flags = kFlagsLive;
    // The shift binds tighter than the mask: a parameter of 5 means facing right and bear 1.
    // Values 2 and 3 fall back to 0, because bearGfx has two entries.
    uint32_t index = param >> 2 & 3;
    if (index > 1) {
        korri::logf("Boss bear of index %u made; it is drawn as bear 0.", index);
        index = 0;
    }
    b.bearIndex = static_cast<uint8_t>(index);
    b.facingRight = (param & 1) != 0;
    // graphicOf reads bearIndex, and take works on these words, so the index, the words and the
    // take must keep this order.
    b.words = prop::spriteWords(graphicOf(b), 2);
    take(b);
    // Gives the bear a place to jump back to if it burns before its first run or jump.
    b.target = b.arcStart = bottomCentre(a);
    setPattern(a, ptPassive);
    setState(a, bsIdle, true);
    copyCurrent(b);
}

void destroy(Actor* a) {
    Bear& b = bearOf(a);
    give(b);
    systems::dazefx::destroy(&b.daze);
}

void update(Actor* a) {
    Bear& b = bearOf(a);
    if (b.kickCooldown > 0) --b.kickCooldown;
    switch (b.state) {
    // The cases that return do so to skip commonTail; a run, an arc or a daze already steps its
    // own animation, and a run or a daze its own fall, which would otherwise count twice.
    case bsIdle: idle(a, b); return;
    case bsRun: run(a, b); return;
    case bsJump:
    case bsJumpOut: arc(a, b); return;
    case bsDazed: dazed(a, b); return;
    case bsLand:
        if (animEndedIs(b, anLand)) setState(a, bsIdle);
        break;
    case bsAimMayKick: aim(a, b, true); break;
    case bsAim: aim(a, b, false); break;
    case bsShoot: shoot(a, b); break;
    case bsRecover: recover(a, b); break;
    case bsTurn: turn(a, b); break;
    case bsGrenadeAtArena: grenadeAtArena(a, b); break;
    case bsGrenadeVolley: volley(a, b); break;
    case bsAimedGrenade: aimedGrenade(a, b); break;
    case bsHurt: hurt(a, b); break;
    case bsBurn: burn(a, b); break;
    case bsKick: kick(a, b); break;
    default: break;  // hidden: it still falls
    }
    commonTail(a, b);
}

void draw(Actor* a) {
    Bear& b = bearOf(a);
    if (b.state == bsHidden) return;
    copyCurrent(b);
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    int32_t x = (centreX(a) >> 8) - cam.x + xOffset[b.facingRight ? 1 : 0];
    int32_t y = (bottom(a) >> 8) - cam.y - (kSize - 1);
    if (x + kSize < 0 || y + kSize < 0 || x > 319 || y > 179) return;
    prop::SpriteWords w = b.words;
    if (b.facingRight) w.attr1 |= prop::kHFlip;
    // With no affine left the bear is drawn in its normal shape rather than dropped.
    if (b.stretched && drune::objs::objAffCount < drune::objs::kFreeAffines) {
        if (drune::objs::objNum <= 0) return;
        const int64_t m = drune::objs::objAffAlloc();
        OBJ_AFFINE& mat = korri::kit::affineMem()[m];
        mat.pa = kStretchPa;
        mat.pb = mat.pc = 0;
        mat.pd = kStretchPd;
        w.attr0 |= 0x300;  // affine, double size
        // An affine sprite uses the flip bits as part of its matrix number, so the flip has to go;
        // the x correction below differs by facing instead.
        w.attr1 = (w.attr1 & ~(ATTR1_MATRIX_MASK | prop::kHFlip)) | static_cast<uint32_t>(m) << ATTR1_MATRIX_SHIFT;
        // Double size grows the box from 64 to 128 pixels around the picture, so 32 pixels back on
        // each axis keep the centre in place; the rest is a fine shift.
        x += -32 - 10 + (b.facingRight ? 0 : 20);
        y += -32 - 4;
    }
    prop::putSprite(w, x, y);
}

void suspend(Actor* a) { give(bearOf(a)); }

void resume(Actor* a) {
    Bear& b = bearOf(a);
    take(b);
    copyCurrent(b);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    if (!info->source) return 0;
    Bear& b = bearOf(a);
    // In these states a strike has no effect, so a second one cannot restart the hurt timer or cut
    // a daze short.
    switch (b.state) {
    case bsRecover:
    case bsHurt:
    case bsBurn:
    case bsJumpOut:
    case bsDazed:
    case bsHidden: return 0;
    default: break;
    }
    // Kinds are told apart by the address of their ActorImpl, of which there must be one object
    // each.
    const ActorImpl* by = info->source->impl;
    if (by == &actors::fallingplatform::FallingPlatformImpl || by == &actors::chargeshot::ChargeShotImpl) {
        setState(a, bsHurt);
        return 0;
    }
    // Bullets pass or not by their own word: the bears' own pass.
    if (by == &actors::bullet::BulletImpl) return systems::actors::dataOf<actors::bullet::Bullet>(info->source).hostile ? 1 : 0;
    return 0;
}

}  // namespace

// The extern declaration in bear.h gives this external linkage; constexpr alone would keep it
// private to its source file.
constexpr ActorImpl BossBearImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

namespace detail {

void play(Bear& b, uint16_t anim) { prop::startAnim(b.anim, anim); }
uint16_t playing(const Bear& b) { return prop::animId(b.anim); }

bool facesPlayer(Actor* a) {
    const player::State& p = player::state;
    const int32_t px = p.body.x + p.body.w * 128, cx = centreX(a);
    return bearOf(a).facingRight ? px > cx : px < cx;
}

// The apex pictures play once: when they end, even a slow body goes on to the falling ones.
void airPictures(Bear& b) {
    if (b.vel.y < kRiseFast) play(b, anRising);
    else if (b.vel.y > kFallFast || playing(b) == anApex) play(b, anFalling);
    else play(b, anApex);
}

void commonTail(Actor* a, Bear& b) {
    b.vel.y += kGravity;
    const bool wasInAir = !b.onGround;
    // Taken before the move clears the speed: a block met while rising stops the bear but does not
    // count as landing.
    const bool down = b.vel.y > 0;
    if (world::moveY(a->body, b.vel.y, kFeetMask) & kFeetMask) {
        b.vel.y = 0;
        b.onGround = down;
    } else {
        b.onGround = false;
    }
    if (wasInAir && b.onGround) createBearDust(a, kLandDust);
    anims::update(b.anim);
}

bool kickCheck(Actor* a) {
    if (!player::isAffectable() || !playerInKickRange(a, kKickRange)) return false;
    setState(a, bsKick);
    return true;
}

void runTo(Actor* a, Vec2i point) {
    bearOf(a).target = {point.x * 256, point.y * 256};
    setState(a, bsRun);
}

void jumpTo(Actor* a, Vec2i point) {
    // The target goes first, because entering the jump builds its curve from it at once.
    bearOf(a).target = {point.x * 256, point.y * 256};
    setState(a, bsJump);
}

}  // namespace detail

void setState(Actor* a, uint8_t s, bool startAtEnd) {
    Bear& b = bearOf(a);
    // The stars end with any change to another state, so no handler has to remove them; entering
    // the daze again keeps those it has.
    if (s != bsDazed) systems::dazefx::destroy(&b.daze);
    b.state = s;
    switch (s) {
    case bsIdle:
        play(b, anIdle);
        if (startAtEnd) {
            b.anim.frame = b.anim.anim->count - 1;
            b.anim.timer = 0;
        }
        break;
    case bsRun:
        play(b, anRun);
        b.turnPending = true;
        break;
    case bsJump:
        setUpArc(a, b);
        b.timer = 0;
        play(b, anRising);
        createBearDust(a, 0);
        break;
    case bsLand:
        // The arc does not touch onGround. Without this, commonTail would take the floor for a new
        // landing and raise a second puff of dust.
        b.onGround = true;
        b.timer = 0;
        play(b, anLand);
        createBearDust(a, kLandDust);
        drune::systems::camera::shake(512, 128);
        break;
    case bsAimMayKick:
        play(b, anRaiseGun);
        b.timer = kAimMayKickTime;
        break;
    case bsAim:
        play(b, anRaiseGun);
        b.timer = kAimTime;
        break;
    case bsShoot:
        play(b, anFiring);
        b.count = kShots;
        break;
    case bsRecover:
        play(b, anLowerGun);
        b.timer = kRecoverTime;
        break;
    case bsTurn: turnAround(b); break;
    case bsGrenadeAtArena:
    case bsAimedGrenade:
        b.arrived = false;
        b.turnPending = true;
        play(b, anWindUp);
        break;
    // The count is left alone, since volley enters this state again for each further throw.
    case bsGrenadeVolley: play(b, anWindUp); break;
    case bsHurt:
        playHurt(b);
        b.timer = kHurtTime;
        drune::audio::playSound(kSfxHurt);
        break;
    case bsBurn:
        playHurt(b);
        b.timer = kHurtTime;
        drune::audio::playSound(kSfxHurt);
        drune::audio::playSound(kSfxSizzle);
        systems::debris::createBigAcidSplash({centreX(a), bottom(a) - 16 * 256}, 3);
        break;
    case bsJumpOut:
        // The goal is still that of the last run or jump, or the place of creation. No picture is
        // started, so the hurt one stays through the jump.
        setUpArc(a, b);
        b.timer = 0;
        break;
    case bsDazed:
        play(b, anDazed);
        if (!b.daze) b.daze = systems::dazefx::create();
        // The long daze, 240 frames instead of 60, needs both difficulty 0 and no active fight.
        b.timer = difficulty() == 0 && !state.ostrovanBossFightActive ? kLongDazeTime : kDazeTime;
        break;
    case bsKick: play(b, anKick); break;
    default: break;
    }
}

void stretch(Actor* a) { bearOf(a).stretched = true; }
bool facingLeft(Actor* a) { return !bearOf(a).facingRight; }
bool facingRight(Actor* a) { return bearOf(a).facingRight; }

void createBearDust(Actor* a, int64_t kind) {
    systems::dustfx::create({centreX(a) >> 8, (bottom(a) >> 8) - 16}, kind);
}

View view(Actor* a) {
    const Bear& b = bearOf(a);
    // The values go by position and must follow the order of View's fields; two swapped flags
    // would still compile.
    return {b.state, b.pattern, b.bearIndex, b.onGround, b.arrived, b.facingRight, b.stretched, playing(b),
            b.anim.frame, b.timer, b.count, b.kickCooldown, b.vel, b.target, b.daze != nullptr};
}

void setKickCooldown(Actor* a, uint8_t frames) { bearOf(a).kickCooldown = frames; }
void setFacingRight(Actor* a, bool right) { bearOf(a).facingRight = right; }

void playAnimation(Actor* a, uint16_t anim) { play(bearOf(a), anim); }

void restartPictureTimer(Actor* a) {
    drune::anims::AnimState& s = bearOf(a).anim;
    s.timer = drune::anims::duration(drune::anims::currentEntry(s));
}

void placeInAir(Actor* a, Vec2f topLeft) {
    Bear& b = bearOf(a);
    a->body.x = topLeft.x;
    a->body.y = topLeft.y;
    b.vel = {};
    b.onGround = false;
}

}  // namespace actors::ostrovanboss
