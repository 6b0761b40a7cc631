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
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/player/probes.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace systems::player {

namespace {

namespace world = systems::world;
namespace camera = drune::systems::camera;
using actors::Actor;
using gameinput::GameKey;
using world::CellFlags;

constexpr uint32_t kHFlip = 1u << 12;
constexpr uint32_t kPriorityMask = 3u << 11;

// Speeds are in 1/256 pixel per frame with up negative, so the player leaves at 3 pixels a frame
// with asNoJet and at 4 otherwise.
int32_t jumpOutSpeed(const State& p) { return p.animSet == asNoJet ? -768 : -1024; }

// Kinds are told apart by the address of their ActorImpl. A ride that is gone and a ride of
// another kind both give null, so callers treat the two alike as a lost ride.
Actor* rideOfKind(const State& p, const actors::ActorImpl* kind) {
    Actor* a = p.ride.get();
    return a && a->impl == kind ? a : nullptr;
}

// Fills box in whole pixels: left, top, right, bottom, and in box[4] the lowest height the feet
// may have had at the previous check for the ride to still catch them.
void rideBox(Actor* ride, int64_t box[5]) { ride->impl->getRideHitbox(ride, box); }

// Only the flip bit of attr1 is replaced. drawnHflip records the direction the sprite now shows.
void showFacing(State& p) {
    p.obj.attr1 = p.hflip ? p.obj.attr1 | kHFlip : p.obj.attr1 & ~kHFlip;
    p.drawnHflip = p.hflip;
}

// Out of a crate or off a leaf without one: straight up.
void hopOff(State& p, int32_t vy) {
    p.flags &= ~pfHidden;
    p.mode = pmNormal;
    p.vel = {0, vy};
    drune::audio::playSound(130);
}

}  // namespace

// ---------------------------------------------------------------- the ride check

void updateRide(State& p) {
    // The ride is found afresh on each call, so a player who has left its top loses the link
    // without any explicit detach.
    p.ride = {};
    const Body& b = p.body;
    const int64_t x0 = b.x >> 8, x1 = x0 + b.w;
    const int64_t feet = (int64_t{b.y} + b.h * 256) >> 8;
    // Feet height at the end of the last check. oldPos must therefore hold the position from then,
    // adjusted only by moveIndirectly.
    const int64_t feetBefore = (int64_t{p.oldPos.y} + b.h * 256) >> 8;
    const int32_t v = p.vel.y + p.knockbackVel.y;
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) {
        if (!a->impl || !(a->flags & actors::afRideable) || !a->impl->getRideHitbox) continue;
        // The box is written into the player's own rideHitbox, so after a match, which ends the
        // loop, it still describes the ride taken.
        int64_t* box = p.rideHitbox;
        rideBox(a, box);
        const bool across = x1 > box[0] && x0 < box[2];
        const bool within = feet >= box[1] && (b.y >> 8) < box[3];
        // Passes if the player is not rising, or rises more slowly than the actor. With v = -100
        // and an actor at -300 the relative speed is 200, so a lift coming up from below still
        // picks the player up.
        const bool notRising = std::max(v, v - actors::ownVelocityY(a)) >= 0;
        // The feetBefore test keeps a player who comes from below or from the side from being
        // pulled onto the top. The first actor that fits wins, in the order of the actor list.
        if (across && within && notRising && feetBefore <= box[4]) {
            setRide(multiplayer::PlayerFields{p.body, p.ride, p.mode, p.onFloor, p.canJump, p.jumpInputBuffer, p.vel,
                                              p.knockbackVel, p.camCenterActiveDisplacement},
                    a, static_cast<int32_t>(box[1]));
            break;
        }
    }
    // Stored after the loop, because the loop still needs the old value for feetBefore.
    p.oldPos = {b.x, b.y};
}

void updateRide() { updateRide(state); }

// Works on the fields of whichever player is passed and writes through to them. top is in pixels,
// while the body's position is in 1/256 pixel.
void setRide(const multiplayer::PlayerFields& p, Actor* ride, int32_t top) {
    p.ride = actors::ActorRef(ride);
    // The feet are brought to the top by a colliding move, not by assignment, so terrain in
    // between can stop the body short.
    world::moveY(p.body, top * 256 - (p.body.y + p.body.h * 256), world::cfSolid | world::cfOneWay);
    // The landing speed has to be handed over before the next statement clears it.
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

// One-way cells count only for the vertical move, so they never block the player sideways.
void moveBy(Vec2f offset) {
    world::moveX(state.body, offset.x, world::cfSolid);
    world::moveY(state.body, offset.y, world::cfSolid | world::cfOneWay);
}

// Moves the player without the ride check seeing it as the player's own motion. oldPos is shifted
// by the distance really covered: if a wall stops a 512 move after 256, oldPos also shifts by 256.
void moveIndirectly(Vec2f offset) {
    const Vec2f before = {state.body.x, state.body.y};
    moveBy(offset);
    state.oldPos.x += state.body.x - before.x;
    state.oldPos.y += state.body.y - before.y;
}

// Gives 0 when there is no ride, so callers can add the result without a check.
int32_t rideVelY(const State& p) {
    const Actor* a = p.ride.get();
    return a ? actors::ownVelocityY(a) : 0;
}

int32_t rideVelY() { return rideVelY(state); }

// ---------------------------------------------------------------- crates

bool rideIsCrateToEnter(const State& p) {
    Actor* a = rideOfKind(p, &::actors::crates::CrateImpl);
    return a && !::actors::crates::playerMustExit(a) && ::actors::crates::playerCanEnter(a);
}

// The drill is hidden through a callback because it is kept differently for each kind of player;
// the overload below passes the one for the main player. The shield is broken first, since the
// climbing animation replaces the current one.
void beginEnteringCrate(State& p, bool small, void (*hideDrill)(State&)) {
    p.mode = pmEnteringCrate;
    if (p.hasShield) breakShield(p, small, 0, 44, false);
    restartAnim(p, akEnterCrate);
    hideDrill(p);
}

void beginEnteringCrate() {
    beginEnteringCrate(state, links::miniFormExists(), [](State&) { ::actors::chargeshot::hideDrill(); });
}

// Runs once per frame until the animation starts entry 14. If the crate disappears or forces the
// player out before that, the climb is abandoned with a hop.
void updateEnteringCrate(State& p, int64_t player) {
    Actor* crate = rideOfKind(p, &::actors::crates::CrateImpl);
    if (!crate || ::actors::crates::playerMustExit(crate)) return hopOff(p, -1024);
    int64_t box[5];
    rideBox(crate, box);
    Body& b = p.body;
    // Keeps the feet on the lid even while the crate moves.
    b.y = static_cast<int32_t>((box[1] - b.h) * 256);
    const int32_t centred = static_cast<int32_t>((box[0] + box[2]) * 128 - b.w * 128);
    // Slides towards the middle by at most 2 pixels a frame. With a box from 100 to 124 and a body
    // 12 wide, the target is (224 - 12) * 128 = 27136, which is pixel 106.
    b.x = approach(b.x, centred, 512);
    drune::anims::update(p.anim);
    // From here on the crate carries the player: updateInsideCrate takes over on the next frame
    // and the crate is told who is inside.
    if (drune::anims::startedEntry(p.anim, 14)) {
        drune::audio::playSound(133);
        p.flags |= pfHidden;
        p.mode = pmInCrate;
        ::actors::crates::playerEntered(crate, player);
    }
}

void updateEnteringCrate() { updateEnteringCrate(state, 0); }

// Holds the hidden player at the crate's centre and waits for up, jump or a forced exit. input
// selects whose keys are read.
void updateInsideCrate(State& p, int input) {
    Actor* crate = rideOfKind(p, &::actors::crates::CrateImpl);
    if (!crate) return hopOff(p, jumpOutSpeed(p));
    Body& b = p.body;
    b.x = crate->body.x + crate->body.w * 128 - b.w * 128;
    b.y = crate->body.y + crate->body.h * 128 - b.h * 128;
    p.onFloor = world::collideY(b, p.vel.y + 256) & (world::cfSolid | world::cfOneWay);
    const bool forced = ::actors::crates::playerMustExit(crate);
    if (!forced && !playerinput::kHit(gameinput::gkUp, input) && !playerinput::kHit(gameinput::gkJump, input)) return;
    int64_t box[5];
    rideBox(crate, box);
    const int32_t standing = static_cast<int32_t>((box[1] - b.h) * 256);
    // The space needed to get out: it starts 10 pixels above the standing position and ends 2
    // pixels above the lid, exactly where the feet are put on exit. Ending there keeps whatever is
    // level with the lid out of the test.
    const Body way = {b.x, standing - 2560, b.w, b.h + 8};
    const bool blocked = world::collide(way) & world::cfSolid;
    // A forced exit ignores both obstacles. Otherwise a refusal only sounds and shakes, and the
    // player stays inside.
    if ((blocked || !::actors::crates::playerCanExit(crate)) && !forced) {
        drune::audio::playSound(73);
        camera::shake(384, 32);
        return;
    }
    const Vec2f prev = ::actors::crates::getCratePrevPos(crate);
    p.mode = pmNormal;
    p.flags &= ~pfHidden;
    // The crate's last horizontal step is split evenly between the two speeds, so their sum
    // carries the player along with it. A step of 300 gives 150 to each.
    p.knockbackVel.x = p.vel.x = (crate->body.x - prev.x) / 2;
    p.vel.y = jumpOutSpeed(p) + (crate->body.y - prev.y);
    // Two pixels clear of the lid.
    b.y = standing - 512;
    ::actors::crates::playerExited(crate);
    drune::audio::playSound(130);
}

void updateInsideCrate() { updateInsideCrate(state, 0); }

// Only makes the player visible and normal again. It neither moves the body nor calls
// playerExited, so a caller that needs those must do them itself.
void exitCrate() {
    state.flags &= ~pfHidden;
    state.mode = pmNormal;
}

// ---------------------------------------------------------------- the leaf

void beginRidingOnLeaf(State& p, int64_t player) {
    // p.ride must already hold a leaf here; the kind is not tested until updateRidingOnLeaf.
    Actor* leaf = p.ride.get();
    ::actors::leaf::setLeafRidden(leaf, player);
    // The leaf keeps only a quarter of its vertical speed when the player gets on: 400 becomes
    // 100.
    actors::setOwnVelocityY(leaf, actors::ownVelocityY(leaf) / 4);
    p.mode = pmRidingLeaf;
    restartAnim(p, akTeeterBehind);
}

void beginRidingOnLeaf() { beginRidingOnLeaf(state, 0); }

void updateRidingOnLeaf(State& p, const LeafRider& rider) {
    Actor* leaf = rideOfKind(p, &::actors::leaf::LeafImpl);
    if (!leaf) return hopOff(p, -1024);
    auto held = [&rider](GameKey k) { return playerinput::kIsDown(k, rider.input); };
    const bool wasLeft = p.hflip;
    // The leaf's direction is the default facing and a held key overrides it. With both keys held,
    // left wins.
    p.hflip = ::actors::leaf::getLeafDir(leaf) != 1;
    if (held(gameinput::gkLeft))
        p.hflip = true;
    else if (held(gameinput::gkRight))
        p.hflip = false;
    showFacing(p);

    const uint8_t prevAim = p.aim;
    const bool sideways = held(gameinput::gkLeft) || held(gameinput::gkRight);
    // Aim 0 is level, 1 up, 2 down, 3 diagonally up and 4 diagonally down, matching kStanding
    // below. A negative forcedAim means that the keys decide.
    if (rider.forcedAim >= 0)
        p.aim = static_cast<uint8_t>(rider.forcedAim);
    else if (held(gameinput::gkUp))
        p.aim = sideways ? 3 : 1;
    else if (held(gameinput::gkDown))
        p.aim = sideways ? 4 : 2;
    else
        p.aim = 0;
    // Neither downward aim is available with the drill, not even a forced one.
    if (rider.drillSelected && (p.aim == 2 || p.aim == 4)) p.aim = 0;

    const bool shooting = held(gameinput::gkShoot);
    // A turn plays only when not shooting, and once begun it holds off the standing poses until it
    // ends or a shot cuts it short.
    if (p.hflip != wasLeft && !shooting) {
        restartAnim(p, akTurn);
    } else if (!(p.animKind == akTurn && !animEnded(p) && !shooting)) {
        constexpr uint8_t kStanding[5] = {akStand, akAimUp, akAimDown, akStandDiagUp, akStandDiagDown};
        const uint8_t kind = kStanding[p.aim % 5];
        if (p.aim != prevAim)
            restartAnim(p, kind);
        else
            setAnim(p, kind);
        // Jumps to the last frame of the aiming animation, so that a shot is not fired from a pose
        // still being raised.
        if (shooting && p.aim != 0) {
            p.anim.frame = p.anim.anim->count - 1;
            p.anim.timer = 0;
        }
    }

    p.fallingTime = 0;
    // Looks at the pixel row just above the head, since the leaf can lift the player into spikes.
    // The hit is only flagged here.
    if (p.invulnTimer <= 0 && p.invincibilityLock <= 0 && rider.affectable &&
        (rowFlags(p.body, (p.body.y >> 8) - 1) & world::cfHurtsAbove))
        p.hitSpikesFromBelow = true;
    drune::anims::update(p.anim);
}

void updateRidingOnLeaf() {
    updateRidingOnLeaf(state, {.input = 0,
                               .forcedAim = links::forcedAim(),
                               .drillSelected = ::actors::chargeshot::selectedMode() == ::actors::chargeshot::cmDrill,
                               .affectable = isAffectable()});
}

// Drops the mode and the link but leaves the speed alone, so the player keeps moving as before.
void endRidingOnLeaf() {
    state.mode = pmNormal;
    state.ride = {};
}

// ---------------------------------------------------------------- rolling

void beginRolling(State& p) {
    p.mode = pmRolling;
    restartAnim(p, akCurled);
    // The top stays in place and the feet rise by 4 pixels; endRolling grows the body upwards
    // instead, so its feet stay where they are.
    p.body.h -= 4;
    p.rollDecel = 0;
    p.rollSpeed = 768;
    // Rolling moves the body by vel alone, so any knockback must be folded in or it would be lost.
    p.vel.x += p.knockbackVel.x;
    p.vel.y += p.knockbackVel.y;
    p.knockbackVel = {};
}

void beginRolling() { beginRolling(state); }

void endRolling(State& p) {
    p.body.h += 4;
    p.body.y -= 4 * 256;
    p.mode = pmNormal;
}

void endRolling() { endRolling(state); }

void updateRolling(State& p, int rumblePlayer) {
    Body& b = p.body;
    // Kept from before the move, because the landing code below compares the direction of entry
    // with the slope.
    const int32_t startVelX = p.vel.x;
    // Belt and slope combined into one signed push, where positive means right.
    const int32_t c = world::getConveyorVel(p.collideDownLeft, p.collideDownRight).push +
                      static_cast<int32_t>(aiutils::tiltUnder(p.body));
    drune::systems::rumbler::quickRumble(102, 12, 0, 0, rumblePlayer);

    p.onFloor = world::collideY(b, p.vel.y + 256) & (world::cfSolid | world::cfOneWay);
    const int32_t facing = p.hflip ? -1 : 1;
    if (p.onFloor) {
        p.fallingTime = 0;
        // Braking comes before everything else. Without it, level ground draws the speed towards
        // rollSpeed in the facing direction, while a push changes it by 8 per unit: c = 3 adds 24
        // a frame.
        if (p.rollDecel > 0)
            p.vel.x = approach(p.vel.x, 0, p.rollDecel);
        else if (c == 0)
            p.vel.x = approach(p.vel.x, facing * p.rollSpeed, 8);
        else
            p.vel.x += 8 * c;
    }

    // Gravity of 51 a frame, capped at 7 pixels a frame.
    p.vel.y = std::min(p.vel.y + 51, 1792);
    const CellFlags hx = world::moveX(b, p.vel.x, world::cfSolid);
    bool stopped = false;
    for (Actor* a = actors::firstActor(); a && !stopped; a = actors::nextActor(a))
        stopped = a->impl && (a->flags & actors::afObstructive) && ::actors::prop::overlaps(a->body, b);
    const CellFlags hy = world::moveY(b, p.vel.y, world::cfSolid | world::cfOneWay);
    // Hitting a wall or an obstructive actor ends the roll and throws the player back. The bounce
    // is taken from vel.x, so it must be set before vel.x is cleared.
    if (stopped || (hx & world::cfSolid)) {
        endRolling(p);
        p.knockbackVel = {-p.vel.x, -512};
        p.vel.x = 0;
        return;
    }
    // Rolling downhill keeps a downward speed of 1 pixel a frame, which holds the body to the
    // falling slope instead of letting it skip off.
    if (hy & (world::cfSolid | world::cfOneWay)) p.vel.y = c * startVelX > 0 ? 256 : std::min(p.vel.y, 0);

    const int64_t timer = world::state.globalTimer;
    if (world::state.conveyorMode == 2 && std::abs(c * p.vel.x) >= 64 && timer % 4 == 0) {
        // Particles appear every fourth frame and alternate in size: tiny at timer 0, 8 and 16,
        // larger at 4 and 12.
        const bool tiny = (timer & 4) == 0;
        const Vec2f bottom = {b.x + b.w * 128, b.y + b.h * 256};
        const int32_t vx = p.vel.x + korri::utils::randomBelow(512) - 256;
        const int32_t vy = korri::utils::randomBelow(512) - 768 - (tiny ? 256 : 0);
        links::mudParticle(bottom, {vx, vy}, tiny);
    }

    if (p.vel.x != 0) {
        const bool left = p.vel.x < 0;
        const CellFlags feetFlags = p.collideDownLeft | p.collideDownRight;
        // Rolling back the other way on a plain slope ends the roll. On mud or a steep slope the
        // player turns round and rolls on.
        if (left != p.hflip && p.onFloor &&
            (feetFlags & (world::cfConveyorMud | world::cfSteepSlope | world::cfSlope)) == world::cfSlope)
            return endRolling(p);
        p.hflip = left;
    }
    showFacing(p);
    // At standstill the facing direction decides. This pull of 8 also acts in the air and comes on
    // top of the floor's change above, so level ground can add up to 16 a frame.
    const int32_t moving = p.vel.x != 0 ? (p.vel.x < 0 ? -1 : 1) : (p.hflip ? -1 : 1);
    p.vel.x = approach(p.vel.x, moving * p.rollSpeed, 8);
    drune::anims::update(p.anim);
}

void updateRolling() { updateRolling(state, -1); }

// ---------------------------------------------------------------- sinking into a geyser

void beginSubmerged() {
    // Sets up both stages that updateSubmerged plays: the sinking, towards deadTargetPos, and the
    // camera's path to the geyser. storedGeyserPolyline must be filled before this call.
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
    // The stages run strictly in turn: the camera does not start along its path until the sinking
    // animation has ended.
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
    // The hidden body is moved to the end of the camera's path, centred on it, so the player
    // continues from where the view already is.
    b.x = state.camPos.x - b.w * 128;
    b.y = state.camPos.y - b.h * 128;
    camera::instantLookAt(state.camPos);
    camera::stopLooking(32);
}

}  // namespace systems::player
