/*
 * Drives a boss that follows the player through a level, and the beam it calls down. Each update
 * notes where the player stands, runs one step of the current state, applies the resulting
 * velocity and then tests contact. Stalking leads to a drop (rising, above, dropping, trembling,
 * releasing) or a charge (lining up, winding up, charging), and both lead back to it, the charge
 * by way of a stun or a regroup. setState gives a state its timer and animation, so a caller
 * wanting another timer sets it afterwards. The waiting state has no exit of its own; startFight
 * ends it.
 */
#include "actors/tentacore_chaser/chaser.h"

#include <algorithm>
#include <cstdlib>

#include "actors/obsidian/obsidian.h"
#include "actors/shadebeam.h"
#include "actors/tentacore/core.h"
#include "actors/tentacore/tentacore.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/modules.h"
#include "systems/camerapreupdate.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::tentacore_chaser {

// Holds the live chaser, its last attack and what watchPlayer saw. The back sprite's point and the
// beam picture are in the tentacore module's state instead.
constinit State state;

namespace {

using namespace actors::tentacore::core;
namespace tc = actors::tentacore;
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace world = systems::world;
namespace rumbler = drune::systems::rumbler;
using systems::actors::HitInfo;

constexpr uint8_t kLayer = 100, kBeamLayer = 10;
constexpr uint32_t kBeamFlags = 0x1002;  // never despawned, no obstacle
constexpr int32_t kSwirl = 32;
// This is 7 px a frame, above kMaxSpeed. The charge can reach it because it sets the velocity
// itself; the next state that steers clamps it again.
constexpr int32_t kChargeSpeed = 1792;
constexpr int64_t kChargeDamage = 30;
constexpr int32_t kStalkGap = 26, kChargeRunUp = 100;

// Deriving from Core lets the shared functions take a Chaser directly. forceLeft keeps it on the
// player's left, facing right.
struct Chaser : Core {
    static constexpr const ActorImpl* kind = &TentacoreChaserImpl;
    bool forceLeft = false;
};

struct ChaserBeam : BeamFields {
    static constexpr const ActorImpl* kind = &TentacoreChaserShadeBeamImpl;
};

Chaser& chaserOf(Actor* a) { return systems::actors::dataOf<Chaser>(a); }

void steer(Actor* a, Chaser& c, Vec2i target, int32_t accel, int32_t damping) {
    guide(a, c, target, accel, damping, kSwirl);
}

// Faces the player (more than `margin` px to the other side); kept to the
// player's left it faces right.
void facePlayer(Actor* a, Chaser& c, int32_t margin) {
    // The margin plays no part here: a chaser kept to the left turns right at once and stays so.
    if (c.forceLeft) {
        if (!facingRight(c)) flip(c);
        return;
    }
    // The margin is a dead zone that stops it flipping back and forth. At x = 200 with a margin of
    // 26, it turns left once the player is below 174 and right again only above 226.
    const int32_t self = centreX(a) >> 8, them = playerCentre().x >> 8;
    if (facingRight(c) ? them < self - margin : them > self + margin) flip(c);
}

// Right of the player while it faces left (unless kept to the left), else left of it.
bool comesFromTheRight(const Chaser& c) { return !facingRight(c) && !c.forceLeft; }

// At least 1, because pushAway divides by it. The arguments are whole pixels, not 24.8, so that
// the sum of squares fits the 32 bits Sqrt takes.
int64_t distance(int64_t dx, int64_t dy) {
    return std::max<int64_t>(Sqrt(static_cast<uint32_t>(dx * dx + dy * dy)), 1);
}

// A push of the velocity away from a point: harder the nearer (k = 256 px of
// `reach` less the distance), x by k >> xShift and y by k >> yShift. Returns
// the distance, pixels.
int64_t pushAway(Actor* a, Chaser& c, Vec2i from, int64_t reach, int xShift, int yShift) {
    const int64_t dx = (from.x - centreX(a)) >> 8, dy = (from.y - centreY(a)) >> 8;
    const int64_t d = distance(dx, dy);
    // Clamped at zero so that the push fades out at `reach` and doesn't become a pull beyond it.
    const int64_t k = std::max<int64_t>(256 * (reach - d), 0);
    // dx * 256 / d is the direction as a fraction of 256. With the point 50 px to the right, a
    // reach of 100 and a shift of 9, k is 12800, k >> 9 is 25, and the velocity loses 25 along x.
    c.vel.x -= static_cast<int32_t>(((dx * 256 / d) * (k >> xShift)) >> 8);
    c.vel.y -= static_cast<int32_t>(((dy * 256 / d) * (k >> yShift)) >> 8);
    return d;
}

int32_t playerBottom() { return player::state.body.y + player::state.body.h * 256; }
uint8_t cellUnderPlayer() {
    const Vec2i p = playerCentre();
    return world::cellAtPoint(p.x, p.y);
}

// Where the player stands, seen each frame: the floor it last stood on and
// the open spot it was last seen in.
void watchPlayer() {
    // Updated only while the player stands, so during a jump it still holds the floor jumped from.
    if (player::state.onFloor) state.lastPlayerFloorY = playerBottom();
    const uint8_t cell = cellUnderPlayer();
    // An exposed cell allows a drop and records where, a keep cell leaves the last verdict alone,
    // and other cells withdraw it. The recorded x outlives the verdict, and rise uses it later.
    if (cell == kExposedCell) {
        state.canDropObsidian = true;
        state.lastPlayerExposedX = playerCentre().x;
    } else if (cell != kKeepCell) {
        state.canDropObsidian = false;
    }
}

// The nearest level block to a point by its top-left corner, within 130 px
// and above the player's floor; none when there is none.
Actor* blockToAimAt(Vec2i point) {
    Actor* best = nullptr;
    // Distances are compared squared, which saves the root. The test is strict, so a block exactly
    // 130 px away is left out and the first of two equal ones wins.
    int64_t bestD = 130 * 130;
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        // y grows downwards, so a block whose top is at or below the player's last floor is passed
        // over.
        if (o->impl != &obsidian::ObsidianImpl || o->body.y >= state.lastPlayerFloorY) continue;
        const int64_t dx = (o->body.x - point.x) >> 8, dy = (o->body.y - point.y) >> 8;
        if (dx * dx + dy * dy < bestD) {
            bestD = dx * dx + dy * dy;
            best = o;
        }
    }
    return best;
}

// Out of the stalk's wait: a drop when the player was seen in the open (never
// twice in a row), nothing while it shelters, else a charge along its floor
// or at the block it jumps to.
void chooseAttack(Actor* a, Chaser& c) {
    // After a drop the pattern must change before another is allowed; sheltering or trying a
    // charge does that.
    if (state.canDropObsidian && state.attackPattern != atDrop) {
        state.attackPattern = atDrop;
        setState(a, csRising);
        return;
    }
    if (cellUnderPlayer() == kShelterCell) {
        state.attackPattern = atNone;
        setState(a, csStalking);
        // Set after setState, which would otherwise leave 130 frames here.
        c.timer = 100;
        return;
    }
    // Recorded before a target is known. If no block is found below, the state stays at stalking
    // with its timer at zero, and next frame a drop is allowed again.
    state.attackPattern = atCharge;
    const Vec2i p = playerCentre();
    if (player::state.onFloor) {
        // The height aimed at is 29 px above the floor. With a 32 px body that leaves the bottom
        // 13 px clear of it. lineUp changes only the target's x, so this height lasts into the
        // charge.
        c.target = {p.x, state.lastPlayerFloorY - px(29)};
        setState(a, csLiningUp);
        return;
    }
    Actor* block = blockToAimAt({p.x + px(16), p.y - px(16)});
    if (!block) return;  // again next frame
    c.target = {p.x, block->body.y};
    const int32_t blockX = block->body.x + block->body.w * 128;
    // The flip turns it towards the block's centre, so that the run-up is taken on the far side.
    if (c.forceLeft) facePlayer(a, c, 0);
    else if (facingRight(c) ? blockX < centreX(a) : blockX > centreX(a)) flip(c);
    setState(a, csLiningUp);
}

void stalk(Actor* a, Chaser& c) {
    const Vec2i p = playerCentre();
    const Vec2i goal = {p.x + px(comesFromTheRight(c) ? kStalkGap : -kStalkGap), p.y - px(55)};
    // The target covers a sixteenth of the remaining way each frame, so the chaser follows the
    // player's moves late and smoothly. Steering pulls it in while the push keeps it from closing
    // up within 100 px.
    c.target.x += (goal.x - c.target.x) >> 4;
    c.target.y += (goal.y - c.target.y) >> 4;
    steer(a, c, c.target, 256, 248);
    pushAway(a, c, p, 100, 9, 9);
    if (c.timer > 0) {
        --c.timer;
        facePlayer(a, c, kStalkGap);
    } else {
        chooseAttack(a, c);
    }
}

int32_t runUpX(const Chaser& c, bool byForce) {
    // While lining up, forceLeft counts. During the wind-up the facing alone decides, so switching
    // the flag then doesn't send the run-up point to the other side.
    const bool fromRight = byForce ? comesFromTheRight(c) : !facingRight(c);
    return playerCentre().x + px(fromRight ? kChargeRunUp : -kChargeRunUp);
}

void lineUp(Actor* a, Chaser& c) {
    c.target.x = towards(c.target.x, runUpX(c, true), 512);
    steer(a, c, c.target, 256, 248);
    // Too close above or below the player, it doesn't count down: the timer is held at 25 or more,
    // which leaves it time to get clear first.
    if (std::abs(playerCentre().x - centreX(a)) < px(20)) {
        c.timer = std::max<int16_t>(c.timer, 25);
    } else if (std::abs((centreX(a) >> 8) - cam::cameraCenter.x) > 150) {
        setState(a, csRegrouping);
    } else {
        facePlayer(a, c, 0);
        if (--c.timer <= 0) setState(a, csWindingUp);
    }
}

// The push comes from where the player will be next frame, and its smaller y shift makes it twice
// as strong vertically.
void regroup(Actor* a, Chaser& c) {
    const Vec2i p = playerCentre();
    approach(a, p, 32);
    steer(a, c, p, 256, 243);
    // Keeping the target on its own centre gives stalking a starting point here, not at an old
    // goal.
    c.target = centre(a);
    const int64_t d = pushAway(a, c, {p.x + player::state.vel.x, p.y + player::state.vel.y}, 150, 9, 8);
    facePlayer(a, c, 0);
    // The distance is tested first, so the timer runs only while the player is within 160 px.
    if (d < 160 && --c.timer < 1) setState(a, csStalking);
}

// The level blocks near the camera are thinned to two before a drop; those
// out of sight go quietly.
void thinBlocks() {
    int near = 0;
    for (Actor* o = systems::actors::firstActor(); o;) {
        // The next actor is fetched before this one may be destroyed.
        Actor* next = systems::actors::nextActor(o);
        if (o->impl == &obsidian::ObsidianImpl) {
            const int64_t dx = ((o->body.x + o->body.w * 128) >> 8) - cam::cameraCenter.x;
            const int64_t dy = ((o->body.y + o->body.h * 128) >> 8) - cam::cameraCenter.y;
            if (std::abs(dx) <= 400 && std::abs(dy) <= 250) {
                // The first two near blocks in list order stay, whatever their distance.
                if (++near > 2) obsidian::crumbleAndDestroy(o, {});
            } else {
                obsidian::crumbleAndDestroyOffscreen(o);
            }
        }
        o = next;
    }
}

void rise(Actor* a, Chaser& c) {
    // With the player dead it brakes to a halt and stays in this state, so no beam is called.
    if (player::state.mode == player::pmDead) {
        c.vel.y = towards(c.vel.y, 0, 51);
        return;
    }
    // From rest it takes 17 frames to reach full speed upwards at 76 a frame.
    c.vel.y = towards(c.vel.y, -kMaxSpeed, 76);
    if (a->body.y >= playerCentre().y - px(150)) return;
    cam::shake(1024, 64);
    thinBlocks();
    // getFloorY works in pixels, so the 24.8 values are shifted down and the result is scaled back
    // up for the beam's foot.
    const int64_t floor = getFloorY({state.lastPlayerExposedX >> 8, state.lastPlayerFloorY >> 8});
    // Creation can return null. The attack then goes on without a beam.
    if (Actor* beam = systems::actors::createImpl(&TentacoreChaserShadeBeamImpl, {state.lastPlayerExposedX, px(floor)}, 0))
        systems::actors::dataOf<ChaserBeam>(beam).rollDir = tc::rdTowardsPlayer;
    setState(a, csAbove);
}

void dropDown(Actor* a, Chaser& c) {
    if (a->body.y < playerCentre().y - px(150)) {
        c.vel.y = kMaxSpeed;
        return;
    }
    // Braking from 1280 by 32 a frame takes 40 frames and covers about 97 px, so it stops some 50
    // px above a player who stays put. The timer starts only once it is at rest.
    c.vel.y = towards(c.vel.y, 0, 32);
    if (c.vel.y == 0 && --c.timer <= 0) setState(a, csTrembling);
}

void releaseBlocks() {
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o->impl != &obsidian::BossObsidianImpl) continue;
        const obsidian::BossView v = obsidian::bossView(o);
        // This runs on every frame of the releasing state, so a block that settles late is still
        // sent sliding.
        if (v.state == obsidian::bsResting && v.groundFrames > 5) obsidian::startSliding(o);
    }
}

// Into a block: it crumbles and the chaser is thrown back, stunned; the
// marked block ends the chase.
void smash(Actor* a, Chaser& c, Actor* block) {
    // Read before the block is destroyed. The kind is checked first because view is meant for
    // level blocks, not for the boss's own.
    const bool marked = block->impl == &obsidian::ObsidianImpl && obsidian::view(block).event == kMarkedBlockCode;
    // The block is given the charge's velocity, so this must come before the recoil overwrites it.
    obsidian::crumbleAndDestroy(block, c.vel);
    c.vel.y = -768;
    c.target = {centreX(a) + px(facingRight(c) ? -40 : 40), centreY(a)};
    // It bounces back at a quarter of its speed: 1792 becomes -448. The target set above, 40 px
    // behind, then draws it the same way while stunned.
    c.vel.x = (c.vel.x * -64) >> 8;
    if (marked) {
        tc::runDeathCallback();
        setState(a, csStunnedForGood);
    } else {
        setState(a, csStunned);
    }
}

void charge(Actor* a, Chaser& c) {
    c.vel.y = 0;
    // The height is corrected by at most half a pixel a frame, directly on the body, because the
    // vertical velocity is held at zero.
    a->body.y += std::clamp(c.target.y - centreY(a), -128, 128);
    c.vel.x = towards(c.vel.x, facingRight(c) ? kChargeSpeed : -kChargeSpeed, 192);
    const int64_t ahead = (centreX(a) >> 8) - cam::cameraCenter.x;
    // There is no return here: a block or wall met in the same frame still counts, and its stun
    // replaces the regroup.
    if (facingRight(c) ? ahead > 210 : ahead < -210) setState(a, csRegrouping);
    const Box box = frontBox(a, c, 24, -4);
    for (Actor* o = systems::actors::firstActor(); o;) {
        Actor* next = systems::actors::nextActor(o);
        // Its own body is excluded, and the hit slot is tested because a kind may leave it empty.
        if (o != a && (o->flags & systems::actors::afHitByContact) && o->impl->hit && overlaps(box, o)) {
            const HitInfo info{.kind = systems::actors::hkHurts, .source = a, .damage = kChargeDamage, .player = 0};
            o->impl->hit(o, &info);
        }
        o = next;
    }
    // A block is tried before the wall, so with both in the box it is the block that breaks.
    if (Actor* block = blockIn(box)) {
        smash(a, c, block);
    } else if (wallUnder(box)) {
        c.vel = {facingRight(c) ? -256 : 256, -1024};
        cam::bgFlash(kFlashColour, 1, 6, 8);
        setState(a, csStunned);
        cam::shake(1024, 64);
        rumbler::setRumble(c.rumble, 204, 12, 20, 0);
        hitStop(5);
    }
}

void backToHovering(Actor* a, Chaser& c) {
    const Vec2i p = playerCentre();
    // The point is fixed on entry; hovering steers to it without following the player further.
    c.target = {p.x, p.y - px(80)};
    setState(a, csHovering);
}

void step(Actor* a, Chaser& c) {
    switch (c.state) {
    case csWaiting: steer(a, c, c.target, 76, 248); break;
    case csHovering:
        steer(a, c, c.target, 256, 248);
        if (--c.timer < 1) setState(a, csStalking);
        break;
    case csStalking: stalk(a, c); break;
    case csLiningUp: lineUp(a, c); break;
    case csRegrouping: regroup(a, c); break;
    case csRising: rise(a, c); break;
    case csAbove:
        c.vel = {};
        if (--c.timer <= 0) {
            facePlayer(a, c, 0);
            setState(a, csDropping);
        }
        break;
    case csDropping: dropDown(a, c); break;
    case csTrembling:
    case csReleasing:
        c.vel = {};
        tremble(a);
        if (c.state == csReleasing) releaseBlocks();
        // Trembling lasts 10 frames and releasing 30; the blocks are set going only in the second.
        if (--c.timer <= 0) setState(a, c.state == csTrembling ? csReleasing : csStalking);
        break;
    case csDrifting:
        // The target is its own centre, so neither the approach nor the pull does anything and
        // damping alone slows it, by 13/256 a frame.
        c.target = centre(a);
        approach(a, c.target, 32);
        steer(a, c, c.target, 153, 243);
        if (--c.timer <= 0) setState(a, csRegrouping);
        break;
    case csWindingUp:
        c.target.x = towards(c.target.x, runUpX(c, false), 512);
        approach(a, c.target, 128);
        steer(a, c, c.target, 204, 248);
        // The strength climbs as the timer falls: 5 * 4 = 20 at 55 frames left, then 160 from 20
        // frames left onwards.
        rumbler::setRumble(c.rumble, std::clamp(60 - c.timer, 0, 40) * 4, 25, 0, 0);
        if (--c.timer < 1) {
            setState(a, csCharging);
            rumbler::setRumble(c.rumble, 204, 12, 10, 0);
        }
        break;
    case csCharging: charge(a, c); break;
    case csStunned:
        // Called before the countdown, so on the last frame it sees 1 and removes the star just as
        // the stun ends.
        placeDaze(a, c, c.timer);
        steer(a, c, c.target, 256, 243);
        if (--c.timer < 1) {
            // Puts back the flag that setState cleared on entering the stun.
            a->flags |= systems::actors::afArmoured;
            backToHovering(a, c);
            normalColours(c);
        }
        break;
    case csStunnedForGood:
        placeDaze(a, c, c.timer);
        // Sideways motion dies out while it sinks at half a pixel a frame. The timer here serves
        // the daze star and leads to no other state.
        c.vel = {towards(c.vel.x, 0, 16), towards(c.vel.y, 128, 32)};
        --c.timer;
        break;
    case csSettling:
        c.vel.y = towards(c.vel.y, 0, 32);
        if (--c.timer < 1) backToHovering(a, c);
        break;
    case csDying: dying(a, c, 248, kSwirl); break;
    default: break;
    }
}

// It shoves the player off; only its charge hurts.
void contact(Actor* a, const Chaser& c) {
    if (c.state == csStunned || c.state == csStunnedForGood || c.state == csDying || !player::isAffectable()) return;
    const bool right = facingRight(c);
    // The touching area is smaller than the body, by 15 px at the back and 6 at the front. At x =
    // 100 and facing right it spans 115 to 144.
    const int64_t left = (a->body.x >> 8) + (right ? 15 : 6), rightEdge = (a->body.x >> 8) + a->body.w - (right ? 6 : 15);
    const int64_t top = (a->body.y >> 8) + 12, foot = (bottom(a) >> 8) - 7;
    const drune::types::Body& p = player::state.body;
    const int64_t pl = p.x >> 8, pt = p.y >> 8;
    if (!(pl < rightEdge && pl + p.w > left && pt < foot && pt + p.h > top)) return;
    if (c.state == csCharging && player::isDamageable())
        player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
    const Vec2i them = playerCentre();
    // With equal centres the player goes right. The velocities are written after the hit, so the
    // shove has the last word on them.
    const int32_t away = them.x >= centreX(a) ? 1 : -1;
    player::state.vel.x = 256 * away;
    player::state.knockbackVel.x = 512 * away;
    if (bottom(a) > them.y) player::state.knockbackVel.y = -512;
}

// ---- the slots

const char* getName() { return "TentacoreChaser"; }

void create(Actor* a, uint32_t) {
    Chaser& c = systems::actors::startData<Chaser>(a);
    a->layer = kLayer;
    start(a, c);
    const Vec2i p = playerCentre();
    // Set after start, which moves and sizes the body, though the target itself depends only on
    // the player.
    c.target = {p.x + px(40), p.y - px(20)};
    state.curTentacoreChaser = a;
    state.attackPattern = atNone;
    state.canDropObsidian = false;
    tc::state.prevBodyCenter = centre(a);
    openCameraPreUpdateSys(chaserCameraShenanigans);
}

void destroy(Actor* a) {
    release(chaserOf(a));
    // The pointer is cleared only if it is this actor's, so destroying another chaser leaves the
    // current one registered.
    if (state.curTentacoreChaser == a) state.curTentacoreChaser = nullptr;
}

void update(Actor* a) {
    Chaser& c = chaserOf(a);
    // The player is observed before the step, so an attack chosen this frame uses this frame's
    // sighting. Contact comes last and tests the moved body.
    watchPlayer();
    step(a, c);
    move(a, c);
    contact(a, c);
}

void draw(Actor* a) {
    Chaser& c = chaserOf(a);
    drawBody(a, c, c.state == csTrembling || c.state == csReleasing);
    copyPicture(c, c.state == csStunnedForGood);
}

void suspend(Actor* a) { suspendCore(chaserOf(a)); }
void resume(Actor* a) { resumeCore(chaserOf(a)); }

// Shots pass through it.
uint32_t hit(Actor*, const HitInfo*) { return 1; }

// The target and the back sprite's point are absolute 24.8 positions, so a shift given in pixels
// must reach them too, or it would steer for the old place.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    Chaser& c = chaserOf(a);
    c.target.x += static_cast<int32_t>(dx * 256);
    c.target.y += static_cast<int32_t>(dy * 256);
    tc::state.prevBodyCenter.x += static_cast<int32_t>(dx * 256);
    tc::state.prevBodyCenter.y += static_cast<int32_t>(dy * 256);
}

bool canSpawn(const systems::levels::SpawnInfo*) { return state.curTentacoreChaser == nullptr; }

// ---- its beam: the boss's twin standing on its own foot

const char* beamName() { return "TentacoreChaserShadeBeam"; }

void beamCreate(Actor* a, uint32_t) {
    systems::actors::startData<ChaserBeam>(a);
    startBeam(a, kBeamLayer, kBeamFlags);
}

// Its block falls from above the screen down to the middle of it.
void dropOnScreen(Actor* a, const BeamFields& b) {
    const int64_t cy = cam::cameraCenter.y;
    // With the camera centre at 300, the block starts at row 170 and passes through everything
    // until row 250.
    dropBlock({a->body.x - px(16), px(cy - 130)}, b.rollDir, cy - 50);
}

void beamUpdate(Actor* a) { stepBeam(a, systems::actors::dataOf<ChaserBeam>(a), dropOnScreen); }

void beamDraw(Actor* a) {
    const int64_t foot = (a->body.y >> 8) - cam::cameraOffset.y;
    if (!tc::state.shadeBeamsOpened || foot <= 0) return;
    // The row follows the foot, 100 giving 69, and stops at 148 for a foot at 179 or lower.
    shadebeam::drawColumnFrom(tc::state.shadeBeamObj, a->body.x, std::min<int64_t>(foot - 31, 148),
                              systems::actors::dataOf<ChaserBeam>(a).width);
}

void nothing(Actor*) {}
void beamResume(Actor*) { tc::setShadeBeamBlending(); }

}  // namespace

constexpr ActorImpl TentacoreChaserImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .wrap = wrap,
    .canSpawn = canSpawn,
};

// There is no hit slot, so the charge's sweep passes over the beam.
constexpr ActorImpl TentacoreChaserShadeBeamImpl = {
    .getName = beamName,
    .create = beamCreate,
    .destroy = nothing,
    .update = beamUpdate,
    .draw = beamDraw,
    .suspend = nothing,
    .resume = beamResume,
};

void startFight(Actor* a) {
    Chaser& c = chaserOf(a);
    // Set directly and not through setState, so the first hover lasts 30 frames and not 120.
    c.state = csHovering;
    c.timer = 30;
    setAnim(c, anIdle);
    tc::openShadeBeams();
    tc::openTentacoreFx();
}

void setGuideTarget(Actor* a, Vec2i pixels) { chaserOf(a).target = {pixels.x * 256, pixels.y * 256}; }

void faceLeft(Actor* a) {
    Chaser& c = chaserOf(a);
    if (facingRight(c)) flip(c);
}

void setState(Actor* a, uint8_t s) {
    Chaser& c = chaserOf(a);
    c.state = s;
    // States that use this keep the picture index where idle has it; the others restart their
    // animation.
    auto idle = [&c](int16_t timer) {
        c.timer = timer;
        setAnim(c, anIdle);
    };
    switch (s) {
    case csHovering: idle(120); break;
    // A charge is followed by a shorter wait than a drop or a shelter.
    case csStalking: idle(state.attackPattern == atCharge ? 80 : 130); break;
    case csLiningUp: idle(40); break;
    case csRegrouping:
    case csRising: idle(s == csRising ? 0 : 30); break;
    case csAbove:
    case csDropping: idle(20); break;
    case csTrembling:
    case csSettling: idle(10); break;
    case csReleasing: idle(30); break;
    case csDrifting: c.timer = 20; break;
    case csWindingUp:
        c.timer = 55;
        restartAnim(c, anWindUp);
        drune::audio::playSound(kSfxWindUp);
        break;
    case csCharging:
        c.timer = 30;
        restartAnim(c, anCharge);
        drune::audio::playSound(kSfxCharge);
        break;
    case csStunned:
    case csStunnedForGood:
        c.timer = s == csStunned ? 120 : 256;
        restartAnim(c, anStunned);
        // A star still held from an earlier stun is reused.
        if (!c.daze) c.daze = systems::dazefx::create();
        a->flags &= ~systems::actors::afArmoured;
        drune::audio::playSound(kSfxSlam);
        break;
    case csDying:
        fadeSprites(c);
        c.timer = 0;
        restartAnim(c, anHurtA);
        systems::dazefx::destroy(&c.daze);
        break;
    default: break;
    }
}

void chaserForceLeftEnable() {
    if (state.curTentacoreChaser) chaserOf(state.curTentacoreChaser).forceLeft = true;
}
void chaserForceLeftDisable() {
    if (state.curTentacoreChaser) chaserOf(state.curTentacoreChaser).forceLeft = false;
}

void chaserCameraShenanigans() {
    Actor* a = state.curTentacoreChaser;
    // The camera hook may outlive the chaser, so without one the focus is left alone.
    if (!a) return;
    const Vec2i p = playerCentre();
    // The weights are 51 and 204 of 256, which puts the focus about a fifth of the way from the
    // player to the chaser.
    cam::customFocus = {((centreX(a) * 51) >> 8) + ((p.x * 204) >> 8), ((centreY(a) * 51) >> 8) + ((p.y * 204) >> 8)};
}

int64_t getFloorY(Vec2i point) {
    const int64_t cx = point.x >> 4;
    int64_t row = point.y >> 4;
    // Looks for the first solid or one-way cell from the point's own row down. From y = 100 the
    // search starts at row 6, and a floor in row 9 gives 144. With none in 30 rows, the last row
    // searched is returned, here 35 * 16 = 560.
    for (int k = 0; k < 30; ++k, ++row)
        if (world::flagsAt(cx, row) & (world::cfSolid | world::cfOneWay)) return row * 16;
    return (row - 1) * 16;
}

void guideTowards(Actor* a, Vec2i target, int32_t accel, int32_t damping) {
    steer(a, chaserOf(a), target, accel, damping);
}
void approachLinear(Actor* a, Vec2i target, int32_t step) { approach(a, target, step); }

// Only the animation changes; the state and its timer run on.
void strike(Actor* a) { restartAnim(chaserOf(a), anHurtA); }

ChaserView chaserView(Actor* a) {
    const Chaser& c = chaserOf(a);
    return {c.state, c.timer, c.forceLeft, facingRight(c), c.daze != nullptr, playing(c), c.vel, c.target};
}

tc::BeamView beamView(Actor* a) {
    const ChaserBeam& b = systems::actors::dataOf<ChaserBeam>(a);
    return {b.state, b.timer, b.width, b.rollDir};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(581, actors_tentacore_chaser, moduleInit)
WENDLE_MODULE_STATE(actors_tentacore_chaser, state)

}  // namespace actors::tentacore_chaser
