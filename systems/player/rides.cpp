// What the player stands on besides the collision map, and the modes in
// which something else moves it: the ride check and attaching to a ride;
// climbing into a crate, hiding and walking in it, and getting out; riding
// a leaf; rolling down mud; sinking into a liquid that leads into a geyser.
// The rides' own behaviour is in their kinds (actors/crates, leaf, spintrap).
#include <algorithm>
#include <cstdlib>

#include "actors/chargeshot.h"
#include "actors/crates.h"
#include "actors/leaf.h"
#include "actors/prop.h"
#include "actors/spintrap.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "gameinput.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/player/probes.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace systems::player {

namespace {

namespace world = systems::world;
namespace camera = drune::systems::camera;
using actors::Actor;
using gameinput::GameKey;
using world::CellFlags;

constexpr uint32_t kHFlip = 1u << 12;
constexpr uint32_t kPriorityMask = 3u << 11;

bool held(GameKey k) { return playerinput::kIsDown(k, 0); }
bool hit(GameKey k) { return playerinput::kHit(k, 0); }
bool withoutJet() { return state.animSet == asNoJet; }
int32_t jumpOutSpeed() { return withoutJet() ? -768 : -1024; }

Actor* rideOfKind(const actors::ActorImpl* kind) {
    Actor* a = state.ride.get();
    return a && a->impl == kind ? a : nullptr;
}

void rideBox(Actor* ride, int64_t box[5]) { ride->impl->getRideHitbox(ride, box); }

void showFacing() {
    state.obj.attr1 = state.hflip ? state.obj.attr1 | kHFlip : state.obj.attr1 & ~kHFlip;
    state.drawnHflip = state.hflip;
}

// Out of a crate or off a leaf without one: straight up.
void hopOff(int32_t vy) {
    state.flags &= ~pfHidden;
    state.mode = pmNormal;
    state.vel = {0, vy};
    drune::audio::playSound(130);
}

}  // namespace

// ---------------------------------------------------------------- the ride check

void updateRide() {
    state.ride = {};
    const Body& b = state.body;
    const int64_t x0 = b.x >> 8, x1 = x0 + b.w;
    const int64_t feet = (int64_t{b.y} + b.h * 256) >> 8;
    const int64_t feetBefore = (int64_t{state.oldPos.y} + b.h * 256) >> 8;
    const int32_t v = state.vel.y + state.knockbackVel.y;
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) {
        if (!a->impl || !(a->flags & actors::afRideable) || !a->impl->getRideHitbox) continue;
        int64_t* box = state.rideHitbox;
        rideBox(a, box);
        const bool across = x1 > box[0] && x0 < box[2];
        const bool within = feet >= box[1] && (b.y >> 8) < box[3];
        const bool notRising = std::max(v, v - actors::ownVelocityY(a)) >= 0;
        if (across && within && notRising && feetBefore <= box[4]) {
            setRide(a, static_cast<int32_t>(box[1]));
            break;
        }
    }
    state.oldPos = {b.x, b.y};
}

void setRide(const multiplayer::PlayerFields& p, Actor* ride, int32_t top) {
    p.ride = actors::ActorRef(ride);
    world::moveY(p.body, top * 256 - (p.body.y + p.body.h * 256), world::cfSolid | world::cfOneWay);
    if (ride->flags & actors::afTakesLandingSpeed) actors::setOwnVelocityY(ride, p.vel.y);
    p.vel.y = 0;
    p.onFloor = true;
    p.canJump = true;
}

void setRide(Actor* ride, int32_t top) {
    State& s = state;
    setRide(multiplayer::PlayerFields{s.body, s.ride, s.mode, s.onFloor, s.canJump, s.jumpInputBuffer, s.vel,
                                      s.knockbackVel, s.camCenterActiveDisplacement},
            ride, top);
}

void moveBy(Vec2f offset) {
    world::moveX(state.body, offset.x, world::cfSolid);
    world::moveY(state.body, offset.y, world::cfSolid | world::cfOneWay);
}

void moveIndirectly(Vec2f offset) {
    const Vec2f before = {state.body.x, state.body.y};
    moveBy(offset);
    state.oldPos.x += state.body.x - before.x;
    state.oldPos.y += state.body.y - before.y;
}

int32_t rideVelY(const State& p) {
    const Actor* a = p.ride.get();
    return a ? actors::ownVelocityY(a) : 0;
}

int32_t rideVelY() { return rideVelY(state); }

// ---------------------------------------------------------------- crates

void beginEnteringCrate() {
    state.mode = pmEnteringCrate;
    if (state.hasShield) breakShield(0, 44, false);
    restartAnim(akEnterCrate);
    ::actors::chargeshot::hideDrill();
}

void updateEnteringCrate() {
    Actor* crate = rideOfKind(&::actors::crates::CrateImpl);
    if (!crate || ::actors::crates::playerMustExit(crate)) return hopOff(-1024);
    int64_t box[5];
    rideBox(crate, box);
    Body& b = state.body;
    b.y = static_cast<int32_t>((box[1] - b.h) * 256);
    const int32_t centred = static_cast<int32_t>((box[0] + box[2]) * 128 - b.w * 128);
    b.x = approach(b.x, centred, 512);
    drune::anims::update(state.anim);
    if (drune::anims::startedEntry(state.anim, 14)) {
        drune::audio::playSound(133);
        state.flags |= pfHidden;
        state.mode = pmInCrate;
        ::actors::crates::playerEntered(crate, 0);
    }
}

void updateInsideCrate() {
    Actor* crate = rideOfKind(&::actors::crates::CrateImpl);
    if (!crate) return hopOff(jumpOutSpeed());
    Body& b = state.body;
    b.x = crate->body.x + crate->body.w * 128 - b.w * 128;
    b.y = crate->body.y + crate->body.h * 128 - b.h * 128;
    state.onFloor = world::collideY(b, state.vel.y + 256) & (world::cfSolid | world::cfOneWay);
    const bool forced = ::actors::crates::playerMustExit(crate);
    if (!forced && !hit(gameinput::gkUp) && !hit(gameinput::gkJump)) return;
    int64_t box[5];
    rideBox(crate, box);
    const int32_t standing = static_cast<int32_t>((box[1] - b.h) * 256);
    const Body way = {b.x, standing - 2560, b.w, b.h + 8};
    const bool blocked = world::collide(way) & world::cfSolid;
    if ((blocked || !::actors::crates::playerCanExit(crate)) && !forced) {
        drune::audio::playSound(73);
        camera::shake(384, 32);
        return;
    }
    const Vec2f prev = ::actors::crates::getCratePrevPos(crate);
    state.mode = pmNormal;
    state.flags &= ~pfHidden;
    state.knockbackVel.x = state.vel.x = (crate->body.x - prev.x) / 2;
    state.vel.y = jumpOutSpeed() + (crate->body.y - prev.y);
    b.y = standing - 512;
    ::actors::crates::playerExited(crate);
    drune::audio::playSound(130);
}

void exitCrate() {
    state.flags &= ~pfHidden;
    state.mode = pmNormal;
}

// ---------------------------------------------------------------- the leaf

void beginRidingOnLeaf() {
    Actor* leaf = state.ride.get();
    ::actors::leaf::setLeafRidden(leaf, 0);
    actors::setOwnVelocityY(leaf, actors::ownVelocityY(leaf) / 4);
    state.mode = pmRidingLeaf;
    restartAnim(akTeeterBehind);
}

void updateRidingOnLeaf() {
    Actor* leaf = rideOfKind(&::actors::leaf::LeafImpl);
    if (!leaf) return hopOff(-1024);
    const bool wasLeft = state.hflip;
    state.hflip = ::actors::leaf::getLeafDir(leaf) != 1;
    if (held(gameinput::gkLeft))
        state.hflip = true;
    else if (held(gameinput::gkRight))
        state.hflip = false;
    showFacing();

    const uint8_t prevAim = state.aim;
    const bool sideways = held(gameinput::gkLeft) || held(gameinput::gkRight);
    if (links::forcedAim() >= 0)
        state.aim = static_cast<uint8_t>(links::forcedAim());
    else if (held(gameinput::gkUp))
        state.aim = sideways ? 3 : 1;
    else if (held(gameinput::gkDown))
        state.aim = sideways ? 4 : 2;
    else
        state.aim = 0;
    if (::actors::chargeshot::selectedMode() == ::actors::chargeshot::cmDrill && (state.aim == 2 || state.aim == 4)) state.aim = 0;

    const bool shooting = isShooting();
    if (state.hflip != wasLeft && !shooting) {
        restartAnim(akTurn);
    } else if (!(state.animKind == akTurn && !animEnded() && !shooting)) {
        constexpr uint8_t kStanding[5] = {akStand, akAimUp, akAimDown, akStandDiagUp, akStandDiagDown};
        const uint8_t kind = kStanding[state.aim % 5];
        if (state.aim != prevAim)
            restartAnim(kind);
        else
            setAnim(kind);
        if (shooting && state.aim != 0) {
            state.anim.frame = state.anim.anim->count - 1;
            state.anim.timer = 0;
        }
    }

    state.fallingTime = 0;
    if (state.invulnTimer <= 0 && state.invincibilityLock <= 0 && isAffectable() &&
        (rowFlags((state.body.y >> 8) - 1) & world::cfHurtsAbove))
        state.hitSpikesFromBelow = true;
    drune::anims::update(state.anim);
}

void endRidingOnLeaf() {
    state.mode = pmNormal;
    state.ride = {};
}

// ---------------------------------------------------------------- rolling

void beginRolling() {
    state.mode = pmRolling;
    restartAnim(akCurled);
    state.body.h -= 4;
    state.rollDecel = 0;
    state.rollSpeed = 768;
    state.vel.x += state.knockbackVel.x;
    state.vel.y += state.knockbackVel.y;
    state.knockbackVel = {};
}

void endRolling() {
    state.body.h += 4;
    state.body.y -= 4 * 256;
    state.mode = pmNormal;
}

void updateRolling() {
    Body& b = state.body;
    const int32_t startVelX = state.vel.x;
    const int32_t c = world::getConveyorVel(state.collideDownLeft, state.collideDownRight).push + getPlayerTilt();
    drune::systems::rumbler::quickRumble(102, 12, 0, 0, -1);

    state.onFloor = world::collideY(b, state.vel.y + 256) & (world::cfSolid | world::cfOneWay);
    const int32_t facing = state.hflip ? -1 : 1;
    if (state.onFloor) {
        state.fallingTime = 0;
        if (state.rollDecel > 0)
            state.vel.x = approach(state.vel.x, 0, state.rollDecel);
        else if (c == 0)
            state.vel.x = approach(state.vel.x, facing * state.rollSpeed, 8);
        else
            state.vel.x += 8 * c;
    }

    state.vel.y = std::min(state.vel.y + 51, 1792);
    const CellFlags hx = world::moveX(b, state.vel.x, world::cfSolid);
    bool stopped = false;
    for (Actor* a = actors::firstActor(); a && !stopped; a = actors::nextActor(a))
        stopped = a->impl && (a->flags & actors::afObstructive) && ::actors::prop::overlaps(a->body, b);
    const CellFlags hy = world::moveY(b, state.vel.y, world::cfSolid | world::cfOneWay);
    if (stopped || (hx & world::cfSolid)) {
        endRolling();
        state.knockbackVel = {-state.vel.x, -512};
        state.vel.x = 0;
        return;
    }
    if (hy & (world::cfSolid | world::cfOneWay)) state.vel.y = c * startVelX > 0 ? 256 : std::min(state.vel.y, 0);

    const int64_t timer = world::state.globalTimer;
    if (world::state.conveyorMode == 2 && std::abs(c * state.vel.x) >= 64 && timer % 4 == 0) {
        const bool tiny = (timer & 4) == 0;
        const Vec2f bottom = {b.x + b.w * 128, b.y + b.h * 256};
        const int32_t vx = state.vel.x + korri::utils::randomBelow(512) - 256;
        const int32_t vy = korri::utils::randomBelow(512) - 768 - (tiny ? 256 : 0);
        links::mudParticle(bottom, {vx, vy}, tiny);
    }

    if (state.vel.x != 0) {
        const bool left = state.vel.x < 0;
        const CellFlags feetFlags = state.collideDownLeft | state.collideDownRight;
        if (left != state.hflip && state.onFloor &&
            (feetFlags & (world::cfConveyorMud | world::cfSteepSlope | world::cfSlope)) == world::cfSlope)
            return endRolling();
        state.hflip = left;
    }
    showFacing();
    const int32_t moving = state.vel.x != 0 ? (state.vel.x < 0 ? -1 : 1) : (state.hflip ? -1 : 1);
    state.vel.x = approach(state.vel.x, moving * state.rollSpeed, 8);
    drune::anims::update(state.anim);
}

// ---------------------------------------------------------------- sinking into a geyser

void beginSubmerged() {
    state.mode = pmSubmerged;
    restartAnim(akSinking);
    if (state.hasShield) breakShield(0, 44, false);
    state.invulnTimer = 0;
    ::actors::chargeshot::hideDrill();
    ::actors::chargeshot::cancelChargeShot();
    const Vec2i c = bodyCenter(state.body);
    links::bigSplash({(c.x - 3) * 256, (c.y + 11) * 256});
    state.deadTargetPos = {state.body.x + state.body.w * 128, state.body.y + state.body.h * 128 + settleDepth()};
    initCamPoly(state.storedGeyserPolyline);
}

void updateSubmerged() {
    Body& b = state.body;
    b.y = approach(b.y, state.deadTargetPos.y - (b.w / 2) * 256, 768);
    if (!animEnded()) return;
    cameraFollowPolyline();
    if (!finishedFollowingPolyline()) return;
    state.mode = pmInGeyser;
    state.vel = {};
    state.ride = {};
    setAnim(akCurled);
    state.knockbackVel = {};
    state.polyVel = {};
    state.flags |= pfHidden;
    state.obj.attr2 = (state.obj.attr2 & ~kPriorityMask) | 3u << 11;
    b.x = state.camPos.x - b.w * 128;
    b.y = state.camPos.y - b.h * 128;
    camera::instantLookAt(state.camPos);
    camera::stopLooking(32);
}

}  // namespace systems::player
