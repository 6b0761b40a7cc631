/*
 * Drives one form of the player: walking, jumps on the ground and in the air, gliding under a
 * parachute, a cloak that fades the picture, and the door and death animations. Each update goes
 * either through live, which copies position and velocity in from the shared player state and runs
 * input, movement and collision in a fixed order, or through dying, which follows the recorded
 * death position; the animations step afterwards. Drawing copies the current picture into tiles
 * that are held from create or resume until suspend or destroy. Two helper actors work with the
 * form: an area that forbids the parachute through a flag, and the thrown-away canopy.
 */
#include "actors/playerrudodir.h"

#include <algorithm>
#include <cstdlib>

#include "abi/velmo_abi.h"
#include "actors/tentacore/tentacore.h"
#include "drune/audio.h"
#include "drune/audio/songs.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/player/formparts.h"
#include "systems/player/motion.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::playerrudodir {

constinit PlayerRudodirState state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
namespace pl = systems::player;
namespace rumbler = drune::systems::rumbler;
using drune::types::Body;
using gameinput::GameKey;
using systems::actors::dataOf;

constexpr uint8_t kLayer = 155;
constexpr uint8_t kDiscardedLayer = 97;
// Speeds are in 1/256 pixel per frame, so 640 is 2.5 pixels a frame. Body x and y use the same
// 1/256 unit, while body w and h are whole pixels; that is why sizes are multiplied by 256, or by
// 128 for a half.
constexpr int32_t kTarget = 640;          // walking speed
constexpr int32_t kSpeedStep = 32;
constexpr int32_t kGravity = 32;
constexpr int32_t kMaxFall = 1280;
constexpr int32_t kGlideFall = 426;       // falling speed under the parachute
constexpr int32_t kUpdraftRise = -384;    // rising speed in an updraft under the parachute
constexpr int32_t kCloakStep = 25;
constexpr uint8_t kPickupCloak = 22;      // the cloaking device
constexpr uint32_t kPriorityMask = 3u << 11;
constexpr uint32_t kFlipX = 1u << 12;
constexpr uint32_t kSemiTransparent = 1u << 10;
constexpr uint32_t kTall = 2u << 14;      // attr0 shape
constexpr uint32_t kSize32 = 2u << 14;    // attr1 size: 32 x 32 square
constexpr uint32_t kSize64 = 3u << 14;    // attr1 size: 64 x 64 square, 32 x 64 tall
// No first target is named, because the hardware takes semi-transparent sprites as the first
// target by themselves. Sprites are left out of the second targets (47 is bits 0-3 and 5), so the
// form does not blend with other sprites behind it.
constexpr uint16_t kBlendControl = 0x40 | 47u << 8;  // alpha blending onto backgrounds 0-3 and the backdrop
constexpr int64_t kDiscardedLife = 48;

enum Sfx : uint16_t {
    sfxCloakOn = 37, sfxJump = 42, sfxAirJump = 43, sfxLand = 83, sfxDiscard = 103, sfxParachuteOpen = 104,
    sfxDoorHop = 130, sfxDoorBump = 133, sfxParachute = 170, sfxCloakOff = 171,
};

// The figure's lift during the door animation, by entry.
constexpr int32_t kDoorLift[16] = {0, 0, 0, 0, 0, 0, 0, -5, -10, -16, -16, -16, -16, -11, -5, 0};

// The tentacle core's shade beams own the blend registers while they are
// open, and turn the cloak into a flicker.
bool shadeBeamsOpen() { return tentacore::state.shadeBeamsOpened; }

const gfx::GfxData& figure() { return gfx::staticGfxData[gfx::gfxSecondForm]; }
const gfx::GfxData& opening() { return gfx::staticGfxData[gfx::gfxParachuteOpening]; }
const gfx::GfxData& canopy() { return gfx::staticGfxData[gfx::gfxParachuteCanopy]; }
// The figure, the opening picture and the canopy share this one palette usage, which is reference
// counted: the form holds two references, and a discarded canopy holds one of its own.
gfx::PalUsage* usage() { return &gfx::palUsages[figure().paletteId]; }

using systems::player::held;
using systems::player::hit;
using systems::player::released;
// While this holds, the form gets no jumps, cannot turn or open the parachute, and is drawn
// unflipped.
bool heldOrLaunched() { return pl::state.mode == pl::pmHeld || pl::state.mode == pl::pmLaunched; }

PlayerRudodir& form(Actor* a) { return dataOf<PlayerRudodir>(a); }
// dataOf takes a mutable actor, so the const is cast away here; callers still get only a const
// view of the data.
const PlayerRudodir& form(const Actor* a) { return dataOf<PlayerRudodir>(const_cast<Actor*>(a)); }

// Compares the animation's address, so it stays true after the animation has ended, until another
// one is started.
bool playing(const PlayerRudodir& d, uint16_t id) { return d.anim.anim == &zudoAnimData[id]; }

// Does nothing if the animation is already current, so chooseAnim can ask for the same one every
// frame without holding it on its first picture. Code that needs a fresh start calls restart
// directly.
void setAnim(PlayerRudodir& d, uint16_t id) {
    if (playing(d, id)) return;
    drune::anims::restart(d.anim, &zudoAnimData[id]);
}

uint32_t bankBits() { return static_cast<uint32_t>(gfx::palBank(*usage())) << 16; }

// Called on create and on resume, after the attributes have been set up: it keeps only their
// priority bits (11 and 12) and fills in the tile below them and the palette bank from bit 16 up.
// The palette is acquired twice to match the two releases in giveResources.
void takeResources(PlayerRudodir& d) {
    const gfx::GfxData& g = figure();
    gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    // 64 tiles are what the 64 x 64 opening picture needs; the 32 x 32 figure uses the first 16 of
    // the same block. The canopy, 32 x 64, has its own 32 tiles because it is shown together with
    // the figure.
    d.tile = tiles::allocObjTiles(64, 6);
    d.paraTile = tiles::allocObjTiles(32, 5);
    d.obj.attr2 = (d.obj.attr2 & kPriorityMask) | static_cast<uint32_t>(d.tile) | bankBits();
    d.paraObj.attr2 = (d.paraObj.attr2 & kPriorityMask) | static_cast<uint32_t>(d.paraTile) | bankBits();
}

void giveResources(PlayerRudodir& d) {
    // A negative tile means the resources are already given back, so a destroy after a suspend
    // does not release them twice. draw checks the same mark.
    if (d.tile < 0) return;
    tiles::freeObjTiles(d.tile);
    tiles::freeObjTiles(d.paraTile);
    gfx::releaseObjPal(usage());
    gfx::releaseObjPal(usage());
    d.tile = d.paraTile = -1;
}

void setBlending() {
    if (shadeBeamsOpen()) return;
    korri::reg16(hw::reg::BLDCNT) = kBlendControl;
}

// ---- the form

const char* getName() { return "PlayerRudodir"; }

void create(Actor* a, uint32_t param) {
    PlayerRudodir& d = systems::actors::startData<PlayerRudodir>(a);
    state.curPlayerRudodir = systems::actors::ActorRef(a);
    a->layer = kLayer;
    // The spawn position is the centre of the form, while the body stores its top left corner. The
    // halving is done in whole pixels before scaling to 1/256.
    a->body.x -= kBodyW / 2 * 256;
    a->body.y -= kBodyH / 2 * 256;
    a->body.w = kBodyW;
    a->body.h = kBodyH;
    d.obj = {0, kSize32 | ((param & kFaceLeft) ? kFlipX : 0u), 2u << 11, 0};
    // The canopy picture is flipped the opposite way from the figure; face keeps the two bits
    // opposed from here on.
    d.paraObj = {kTall, kSize64 | ((param & kFaceLeft) ? 0u : kFlipX), 2u << 11, 0};
    drune::anims::restart(d.anim, &zudoAnimData[gfx::animSecondIdle]);
    drune::anims::restart(d.paraAnim, &zudoAnimData[gfx::animParachuteCanopy]);
    takeResources(d);
    // pickupHave holds one bit per kind: for kind 22 that is byte 22 >> 3 = 2, bit 22 & 7 = 6.
    if (savedata::sav.pickupHave[kPickupCloak >> 3] >> (kPickupCloak & 7) & 1) {
        d.formFlags |= ffCloakAvailable;
        d.visibility = kVisible;
        setBlending();
    }
    d.rumble = rumbler::createRumble(-1);
}

void destroy(Actor* a) {
    PlayerRudodir& d = form(a);
    giveResources(d);
    if (d.rumble) rumbler::destroyRumble(d.rumble);
    // The reference is cleared only if it still names this actor, so destroying an old form does
    // not lose a newer one that has taken its place.
    if (state.curPlayerRudodir.get() == a) state.curPlayerRudodir = {};
}

void suspend(Actor* a) { giveResources(form(a)); }
void resume(Actor* a) { takeResources(form(a)); }

void followPlayerPriority(PlayerRudodir& d) {
    const uint32_t priority = pl::layerPriority(d.obj.attr2);
    pl::setPriority(d.obj.attr2, priority);
    pl::setPriority(d.paraObj.attr2, priority);
}

// Target speed and looking, from the keys (steps 5 and 6).
int32_t targetSpeed(Actor* a, PlayerRudodir& d) {
    // Only the sign of forceRun matters. The left branch is tested first, so left wins when both
    // directions are asked for, whether by key or by script.
    const int64_t forced = pl::scripted.forceRun;
    int32_t target = 0;
    const bool left = held(gameinput::gkLeft), right = held(gameinput::gkRight);
    if (left || forced < 0) {
        target = -kTarget;
        faceLeft(a);
    } else if (right || forced > 0) {
        target = kTarget;
        faceRight(a);
    }
    // The look flags are rebuilt every frame. Looking needs the floor and no forced run, and it
    // stops the walk; the facing was already changed above, so a side key still turns the form on
    // the spot.
    d.formFlags &= ~(ffLookUp | ffLookDown);
    if (forced == 0 && d.onFloor && held(gameinput::gkLook)) {
        target = 0;
        const bool up = held(gameinput::gkUp), down = held(gameinput::gkDown), side = left || right;
        // 1 is up, 2 down, 3 and 4 the same with a side key held, and 0 neither. Up wins over
        // down.
        uint8_t aim = 0;
        if (up) {
            aim = side ? 3 : 1;
            d.formFlags |= ffLookUp;
        } else if (down) {
            aim = side ? 4 : 2;
            d.formFlags |= ffLookDown;
        }
        pl::state.aim = aim;
    }
    if ((d.formFlags & ffCloakAvailable) && held(gameinput::gkWeaponSwitch)) {
        // The sound belongs to the first frame of the fade only: one line later visibility is
        // below kVisible.
        if (d.visibility == kVisible) drune::audio::playSound(shadeBeamsOpen() ? 73 : sfxCloakOn);
        d.visibility = std::max(d.visibility - kCloakStep, kCloaked);
        // Walking is halved while the key is held, so 640 becomes 320.
        target /= 2;
    } else {
        if (d.visibility == kCloaked && !shadeBeamsOpen()) drune::audio::playSound(sfxCloakOff);
        // Read before the step back up, so the walk stays halved through the whole fade-in,
        // including the frame that reaches kVisible.
        const bool wasCloaked = d.visibility < kVisible;
        d.visibility = std::min(d.visibility + kCloakStep, kVisible);
        if (wasCloaked) target /= 2;
    }
    return target;
}

void chooseAnim(Actor* a, PlayerRudodir& d) {
    // The air jump and the door animation set this flag and play to their end; update drops it
    // after the air jump, but keeps it for the door.
    if (d.formFlags & ffUninterruptible) return;
    if (heldOrLaunched()) {
        setAnim(d, gfx::animSecondHeld);
    } else if (!d.onFloor) {
        if (d.formFlags & ffParachute) {
            // The canopy unfolds over the form (the big picture), then the
            // form hangs under it with the canopy drawn above.
            if (playing(d, gfx::animSecondParachuteOpening)) {
                if (drune::anims::ended(d.anim)) setAnim(d, gfx::animSecondGlide);
            } else if (!playing(d, gfx::animSecondGlide)) {
                setAnim(d, gfx::animSecondParachuteOpening);
                drune::audio::playSound(sfxParachuteOpen);
                drune::audio::duckSong(192, 8, 4);
            }
        } else if (d.vel.y < 0) {
            // Rising shows the jump picture. Once the speed is no longer negative the apex plays
            // through once, and the fall follows when it has ended.
            setAnim(d, gfx::animSecondJump);
        } else if (!playing(d, gfx::animSecondApex) && !playing(d, gfx::animSecondFall)) {
            setAnim(d, gfx::animSecondApex);
        } else if (playing(d, gfx::animSecondApex) && drune::anims::ended(d.anim)) {
            setAnim(d, gfx::animSecondFall);
        }
    } else {
        // The landing and turning animations finish before the speed picks a picture again.
        if ((playing(d, gfx::animSecondLand) || playing(d, gfx::animSecondTurn)) && !drune::anims::ended(d.anim))
            return;
        const int32_t speed = std::abs(d.vel.x);
        // Gaining 32 a frame from rest, the form passes 608 still walking and runs at 640. At the
        // halved target of 320 it walks.
        if (speed > 613) setAnim(d, gfx::animSecondRun);
        else if (speed > 64) setAnim(d, gfx::animSecondWalk);
        else if (d.formFlags & ffLookUp) setAnim(d, gfx::animSecondLookUp);
        else if (d.formFlags & ffLookDown) setAnim(d, gfx::animSecondLookDown);
        else setAnim(d, gfx::animSecondIdle);
    }
    (void)a;
}

void doorSteps(Actor* a, PlayerRudodir& d) {
    if (!playing(d, gfx::animSecondDoor)) return;
    // The hop sounds on entry 6, one entry before kDoorLift leaves 0; the bump comes at entry 14,
    // when the lift has dropped from 16 pixels to 5 and is about to reach 0.
    if (drune::anims::startedEntry(d.anim, 6)) drune::audio::playSound(sfxDoorHop);
    if (drune::anims::startedEntry(d.anim, 14)) {
        drune::systems::camera::bounceAmount = {0, 1};
        drune::systems::camera::bounceFrame = 0;
        drune::audio::playSound(sfxDoorBump);
    }
    // The flag hides the form once it has gone through; nothing here clears it.
    if (drune::anims::ended(d.anim)) a->flags |= systems::actors::afNoDraw;
}

void live(Actor* a, PlayerRudodir& d) {
    pl::State& p = pl::state;
    // The player's state is the starting point of the frame: whatever body position and velocity
    // the form kept from its last update is overwritten here.
    a->body.x = p.body.x;
    a->body.y = p.body.y;
    d.vel = p.vel;

    // 1. Probes.
    const pl::FormProbes around = pl::probeAround(a->body, 640, kBodyW, kBodyH, d.vel.y);
    const world::CellFlags collideLeft = around.left, collideRight = around.right;
    const world::CellFlags sides = collideLeft | collideRight;
    const world::CellFlags feet = around.footLeft | around.footRight;

    // 2. Floor.
    Body feetRect = a->body;
    // A strip made of the lowest 15 pixels of the body, tested one pixel (256) beyond this frame's
    // fall, so ground just under the feet counts.
    feetRect.y = a->body.y + (kBodyH - 15) * 256;
    feetRect.h = 15;
    const world::CellFlags floor = world::collideY(feetRect, d.vel.y + 256);
    // The probe can only take the floor away; landing in step 13 or riding something gives it.
    // Rising also clears it, or a jump would be refilled while the feet are still near the ground.
    if (!(floor & (world::cfSolid | world::cfOneWay)) || d.vel.y < 0) d.onFloor = false;
    if (p.ride) d.onFloor = true;
    if (d.onFloor) {
        // Refilled on every frame on the floor. airTime restarts with it and then counts the
        // frames since the floor was left.
        d.availableJumps = heldOrLaunched() ? 0 : 2;
        d.airTime = 0;
        if (d.formFlags & ffParachute) cancelParachute(a);
    } else {
        ++d.airTime;
    }
    // Sampled before the jumps and the move, so step 13 can tell a real landing from standing,
    // where gravity presses the form into the floor again.
    const bool wasInAir = !d.onFloor;

    // 3. A requested turn; a blocked parachute closes.
    if (pl::links::takeForcedTurn()) turn(a);
    if ((d.formFlags & ffParachuteBlocked) && (d.formFlags & ffParachute)) cancelParachute(a);

    // 4. Jumps.
    if (hit(gameinput::gkJump)) {
        // Two jumps left means the form has not jumped since the floor. Shortly after walking off
        // an edge it still gets a ground jump, which leaves one air jump; later it gets the air
        // jump straight away, which leaves none.
        if (d.availableJumps == 2) {
            if (d.airTime < kGroundJumpFrames) jump(a, kJumpSpeed);
            else airJump(a, kJumpSpeed);
        } else if (d.availableJumps == 1) {
            airJump(a, kJumpSpeed);
        }
    }

    // 5, 6. Target speed, looking and the cloak.
    const int32_t target = targetSpeed(a, d);

    // 7. The parachute.
    if (hit(gameinput::gkShoot)) {
        if (d.formFlags & ffParachute) cancelParachute(a);
        else if (!d.onFloor && !heldOrLaunched()) beginParachute(a);
    }

    // 8, 9.
    d.vel.x = pl::approach(d.vel.x, target, kSpeedStep);
    if (d.flickerTimer > 0) --d.flickerTimer;
    // Letting go of jump while rising halves the rise, which makes short hops possible. A launch
    // is not cut short this way.
    if (released(gameinput::gkJump) && d.vel.y < 0 && p.mode != pl::pmLaunched) d.vel.y /= 2;

    // 10. Falling, gliding and the camera.
    Vec2f& disp = p.camCenterActiveDisplacement;
    if (d.formFlags & ffParachute) {
        // The glide speed is approached from both sides: a slower fall gains 25 a frame, a faster
        // one loses 42. From 600 it goes 558, 516, 474, 432 and then 426, where max and min hold
        // it. An updraft beside the body turns the fall into a rise instead.
        if (sides & world::cfUpdraft) d.vel.y = pl::approach(d.vel.y, kUpdraftRise, 64);
        else if (d.vel.y < kGlideFall) d.vel.y = std::min(d.vel.y + 25, kGlideFall);
        else d.vel.y = std::max(d.vel.y - 42, kGlideFall);
        // The camera leads in the direction of the glide. At 426 the sum is 426 * 32 >> 8 = 53, so
        // the aim is 53 pixels down, approached by 2 pixels (512) a frame.
        disp.y = pl::approach(disp.y, ((d.vel.y * 32) >> 8) * 256, 512);
    } else {
        d.vel.y = std::min(d.vel.y + kGravity, kMaxFall);
        disp.y = pl::approach(disp.y, 0, 1024);
    }
    p.forceCamUpdate = true;

    // 11. Knockback limits and conveyors.
    Vec2f& kb = p.knockbackVel;
    kb.y = pl::trimKnockback(kb.y, d.vel.y, kJumpSpeed, kMaxFall);
    const world::ConveyorPush push = world::getConveyorVel(feet, 0);
    // Conveyors act through the knockback velocity, which leaves the form's own walking speed in
    // d.vel untouched.
    pl::pushKnockback(kb.x, push.push);

    // 12. Moving.
    const int32_t dx = kb.x + d.vel.x, dy = kb.y + d.vel.y;
    const auto [mx, my] = pl::moveBody(a->body, dx, dy);

    // 13. Floor or ceiling met.
    if (my & (world::cfSolid | world::cfOneWay)) {
        // The sign of the whole move, knockback included, tells a ceiling from a floor; d.vel.y
        // alone could point the other way.
        if (dy < 0) {
            d.onFloor = false;
            // A ceiling takes 76 off the rise in each frame of contact rather than stopping it at
            // once.
            d.vel.y += 76;
            // The one-pixel row just above the body is searched for cells that hurt from below.
            const int64_t x = a->body.x >> 8, y = (a->body.y >> 8) - 1;
            if ((world::getRectCellFlags({x, y, x + kBodyW, y + 1}) & world::cfHurtsAbove) && pl::isDamageable())
                p.hitSpikesFromBelow = true;
        } else {
            // Kept before the speed is reset, because the size of the dust depends on it: above
            // 768, 3 pixels a frame, it is the bigger kind.
            const int32_t fall = d.vel.y;
            d.onFloor = true;
            // On a slope a downward speed of 3 pixels a frame is left in place, more than the 2.5
            // of full walking speed, so the form is pressed to ground that falls away under it. On
            // flat floor it is 0.
            d.vel.y = (feet & world::cfSlope) ? 768 : 0;
            if (d.formFlags & ffParachute) cancelParachute(a);
            if (wasInAir) {
                drune::anims::restart(d.anim, &zudoAnimData[gfx::animSecondLand]);
                drune::audio::playSound(sfxLand);
                pl::links::dust(fall > 768 ? 1 : 0, {a->body.x + kBodyW * 128, a->body.y + kBodyH * 128});
            }
            if ((feet & world::cfHurtsBelowFeet) && pl::isDamageable()) p.hitFeetOnSpikes = true;
        }
    }

    // 14. Walls and slopes.
    const world::CellFlags ahead = d.vel.x > 0 ? collideRight : d.vel.x < 0 ? collideLeft : 0;
    if (mx & world::cfSolid) d.vel.x = 0;
    else if (ahead & world::cfSlope) d.vel.x = d.vel.x * ((ahead & world::cfSteepSlope) ? 232 : 240) / 256;

    // 15. Knockback decay; a wind blower's gentle push the way the form walks is kept.
    kb.y = pl::approach(kb.y, 0, 16);
    const bool windAlong = target != 0 && (kb.x > 0) == (target > 0) && kb.x != 0 && std::abs(kb.x) <= 256;
    // Pending ffReduceKnockback forces the decay even with the wind, for this one frame, and is
    // then cleared. On the floor both steps apply, 24 a frame, so a push of 256 is gone in 11
    // frames; in the air it loses 8 a frame.
    if ((d.formFlags & ffReduceKnockback) || !windAlong) {
        kb.x = pl::approach(kb.x, 0, 8);
        if (d.onFloor) kb.x = pl::approach(kb.x, 0, 16);
        d.formFlags &= ~ffReduceKnockback;
    }

    // 16, 17.
    p.onFloor = d.onFloor;
    chooseAnim(a, d);
    doorSteps(a, d);
}

// The rumble fades out linearly and is gone at t = 64 (256 - 4 * 64 = 0). Kind 3 is a plain fade;
// the other kinds multiply it by a pulsing sine.
void deathRumble(PlayerRudodir& d) {
    if (!d.rumble) return;
    const int32_t t = d.deathTimer;
    const int32_t fade = std::clamp(256 - 4 * t, 0, 256);
    int32_t strength = fade;
    if (d.deathKind != 3) {
        const int32_t rate = d.deathKind == 2 ? 2000 : 5000;
        // Adding 128 before the shift starts the angle at 16384, a quarter of a 65536 turn, so the
        // pulse begins at its peak: 4096 * 256 >> 12 = 256. The absolute value gives two peaks a
        // turn, about every 6.5 frames at rate 5000 and every 16 at 2000.
        const int32_t s = std::abs(korri::kit::lu_sin(static_cast<uint32_t>(((t * rate) >> 7) + 128) << 7));
        strength = (s * fade) >> 12;
    }
    rumbler::setRumble(d.rumble, strength, 0, 25, 0);
}

void dying(Actor* a, PlayerRudodir& d) {
    const pl::State& p = pl::state;
    d.vel = p.deadVel;
    // deadPos is the centre of the form; half the body is taken off to get its corner.
    a->body.x = p.deadPos.x - kBodyW * 128;
    a->body.y = p.deadPos.y - kBodyH * 128;
    if (drune::anims::ended(d.anim)) {
        // The ordinary death runs on into its end animation, whose last picture stays visible. The
        // other death animations hide the form when they end.
        if (playing(d, gfx::animSecondDeath)) drune::anims::restart(d.anim, &zudoAnimData[gfx::animSecondDeathEnd]);
        else if (!playing(d, gfx::animSecondDeathEnd)) a->flags |= systems::actors::afNoDraw;
    }
    deathRumble(d);
    ++d.deathTimer;
}

void update(Actor* a) {
    PlayerRudodir& d = form(a);
    if (d.dead) dying(a, d);
    else live(a, d);
    drune::anims::update(d.anim);
    drune::anims::update(d.paraAnim);
    // Through a door the form stays hidden on its last picture.
    if ((d.formFlags & ffUninterruptible) && drune::anims::ended(d.anim) && !playing(d, gfx::animSecondDoor))
        d.formFlags &= ~ffUninterruptible;
    // Cleared after live has used it, so the block lasts only while a blocker sets it again every
    // frame.
    d.formFlags &= ~ffParachuteBlocked;
    followPlayerPriority(d);
}

OBJ_ATTR& nextObj() { return korri::kit::oamMem()[drune::objs::objAlloc()]; }

// The attributes here are wider than 16 bits: the position goes into the high halves of attr0 and
// attr1, masked so that negative coordinates wrap there, and the low halves keep shape, size and
// flip. Nothing is drawn when no sprite entries are left.
void putObj(const OBJ_ATTR& o, int32_t x, int32_t y, uint32_t semi) {
    if (drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = nextObj();
    e.attr0 = static_cast<uint32_t>(y & 0xFFFF) << 16 | (o.attr0 & 0xFFFF) | semi;
    e.attr1 = static_cast<uint32_t>(x & 0xFFFF) << 16 | (o.attr1 & 0xFFFF);
    e.attr2 = o.attr2;
}

void draw(Actor* a) {
    PlayerRudodir& d = form(a);
    if (d.tile < 0) return;
    uint32_t semi = 0;
    if (d.formFlags & ffCloakAvailable) {
        semi = kSemiTransparent;
        // The two blend weights add up to 16: visibility 256 gives 16 and 0, the form at full
        // strength, and 128 gives 8 and 8.
        const int32_t eva = (d.visibility * 16) >> 8;
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(eva | (16 - eva) << 8);
    }
    // Bit 1 of the countdown hides the form for two frames and shows it for the next two.
    if (d.flickerTimer & 2) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = ((a->body.x + kBodyW * 128) >> 8) - camera.x;
    const int32_t bottom = ((a->body.y + kBodyH * 256) >> 8) - camera.y;
    const uint16_t frame = drune::anims::frameNumber(drune::anims::currentEntry(d.anim));
    if (playing(d, gfx::animSecondParachuteOpening)) {
        // The opening picture contains form and canopy together, so it replaces both sprites. It
        // borrows the figure's tiles, and the 64 x 64 size is set on a copy so that d.obj keeps
        // its 32 x 32.
        const gfx::GfxData& g = opening();
        korri::utils::memcpy32(tiles::objTileMem(d.tile), gfx::frameWords(g, frame), g.frameSize);
        OBJ_ATTR o = d.obj;
        o.attr1 = (o.attr1 & ~(3u << 14)) | kSize64;
        putObj(o, cx - 32, bottom - 64, semi);
        return;
    }
    int32_t x = cx - 16, y = bottom - 31;
    if (d.dead) {
        x = (pl::state.deadPos.x >> 8) - camera.x - 16;
        y = (pl::state.deadPos.y >> 8) - camera.y - 15;
    }
    y += doorOffset(a);
    OBJ_ATTR o = d.obj;
    // Only the copy loses its flip; d.obj still records the facing for when the form is let go.
    if (heldOrLaunched() && !d.dead) o.attr1 &= ~kFlipX;
    const gfx::GfxData& g = figure();
    korri::utils::memcpy32(tiles::objTileMem(d.tile), gfx::frameWords(g, frame), g.frameSize);
    putObj(o, x, y, semi);
    if (d.formFlags & ffParachute) {
        const gfx::GfxData& c = canopy();
        const uint16_t pf = drune::anims::frameNumber(drune::anims::currentEntry(d.paraAnim));
        korri::utils::memcpy32(tiles::objTileMem(d.paraTile), gfx::frameWords(c, pf), c.frameSize);
        // The canopy trails the movement by a frame's travel in whole pixels: at speed 640 it sits
        // 2 pixels behind, and in a glide at 426 it sits 1 pixel higher.
        const int32_t px = x + (facingLeft(a) ? 16 : -16) - d.vel.x / 256;
        const int32_t py = y - 48 - d.vel.y / 256;
        putObj(d.paraObj, px, py, semi);
    }
}

// ---- the parachute blocker

const char* blockerName() { return "ParachuteBlocker"; }

void blockerCreate(Actor* a, uint32_t param) {
    a->flags |= 2;
    // The low 11 bits are the width and bits 16-27 the height, in pixels. The position is the
    // centre, and the half sizes are rounded down to even: a width of 50 moves the corner 24
    // pixels left.
    const int32_t w = static_cast<int32_t>(param & 0x7FF), h = static_cast<int32_t>(param >> 16 & 0xFFF);
    a->body.w = w;
    a->body.h = h;
    a->body.x -= (w / 2 & ~1) * 256;
    a->body.y -= (h / 2 & ~1) * 256;
}

void blockerDestroy(Actor*) {}

// Rectangles that merely touch at an edge do not overlap, as the comparisons are strict.
bool overlaps(const Body& p, const Body& t) {
    return p.x < t.x + t.w * 256 && t.x < p.x + p.w * 256 && p.y < t.y + t.h * 256 && t.y < p.y + p.h * 256;
}

void blockerUpdate(Actor* a) {
    Actor* f = current();
    // The flag waits until the form's next update consumes it, so it works whichever of the two
    // actors updates first. current may be null when there is no form.
    if (f && overlaps(f->body, a->body)) setParachuteBlocked(f, true);
}

void blockerDraw(Actor*) {}

// ---- the discarded parachute

DiscardedParachute& discarded(Actor* a) { return dataOf<DiscardedParachute>(a); }

const char* discardedName() { return "DiscardedParachute"; }

// Holds its own palette reference, so the canopy keeps its colours if the form is suspended or
// destroyed first.
void discardedTake(DiscardedParachute& p) {
    const gfx::GfxData& g = canopy();
    const int bank = gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    p.tile = tiles::allocObjTiles(32, 5);
    p.obj.attr2 = (p.obj.attr2 & kPriorityMask) | static_cast<uint32_t>(p.tile) | static_cast<uint32_t>(bank) << 16;
}

void discardedGive(DiscardedParachute& p) {
    if (p.tile < 0) return;
    tiles::freeObjTiles(p.tile);
    gfx::releaseObjPal(usage());
    p.tile = -1;
}

void discardedCreate(Actor* a, uint32_t param) {
    DiscardedParachute& p = systems::actors::startData<DiscardedParachute>(a);
    a->layer = kDiscardedLayer;
    // Rising half a pixel a frame for 48 frames, the canopy climbs 24 pixels in all.
    p.vel = {0, -128};
    p.life = kDiscardedLife;
    p.obj = {kTall, kSize64 | ((param & 1) ? kFlipX : 0u), 2u << 11, 0};
    drune::anims::restart(p.anim, &zudoAnimData[gfx::animParachuteCanopy]);
    discardedTake(p);
}

void discardedDestroy(Actor* a) { discardedGive(discarded(a)); }
void discardedSuspend(Actor* a) { discardedGive(discarded(a)); }
void discardedResume(Actor* a) { discardedTake(discarded(a)); }

void discardedUpdate(Actor* a) {
    DiscardedParachute& p = discarded(a);
    drune::anims::update(p.anim);
    a->body.x += p.vel.x;
    a->body.y += p.vel.y;
    if (--p.life <= 0) systems::actors::destroyActor(a);
}

void discardedDraw(Actor* a) {
    DiscardedParachute& p = discarded(a);
    // In its last 30 frames the canopy blinks, two frames shown and two hidden.
    if (p.tile < 0 || (p.life < 30 && (p.life & 2))) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (a->body.x >> 8) - camera.x, y = (a->body.y >> 8) - camera.y;
    // The margins are the picture's 32 x 64 size, so it is still drawn while partly past the left
    // or top edge; off the screen the tile copy is skipped.
    if (x < -32 || x >= 320 || y < -64 || y >= 180) return;
    const gfx::GfxData& g = canopy();
    const uint16_t frame = drune::anims::frameNumber(drune::anims::currentEntry(p.anim));
    korri::utils::memcpy32(tiles::objTileMem(p.tile), gfx::frameWords(g, frame), g.frameSize);
    putObj(p.obj, x, y, 0);
}

}  // namespace

Actor* current() { return state.curPlayerRudodir.get(); }

void jump(Actor* a, int32_t vy) {
    PlayerRudodir& d = form(a);
    --d.availableJumps;
    drune::audio::playSound(sfxJump);
    d.vel.y = vy;
    d.onFloor = false;
    pl::state.canJump = false;
    // Must come before setAnim: cancelParachute looks at the current animation to decide whether
    // there is an open canopy to throw away. airJump and die keep the same order.
    cancelParachute(a);
    setAnim(d, gfx::animSecondJump);
}

void airJump(Actor* a, int32_t vy) {
    PlayerRudodir& d = form(a);
    // Clears the count rather than lowering it, so an air jump made with both jumps left also uses
    // up the second.
    d.availableJumps = 0;
    drune::audio::playSound(sfxAirJump);
    d.vel.y = vy;
    d.onFloor = false;
    pl::state.canJump = false;
    cancelParachute(a);
    // The somersault plays out before the rise or fall takes over.
    drune::anims::restart(d.anim, &zudoAnimData[gfx::animSecondAirJump]);
    d.formFlags |= ffUninterruptible;
}

// The figure's flip bit is the only record of the facing.
bool facingLeft(const Actor* a) { return form(a).obj.attr1 & kFlipX; }

namespace {
void face(Actor* a, bool left) {
    PlayerRudodir& d = form(a);
    // A request to face the current way ends here, so holding a direction key does not restart the
    // turning animation every frame.
    if (facingLeft(a) == left || heldOrLaunched() || playing(d, gfx::animSecondAirJump)) return;
    if (left) {
        d.obj.attr1 |= kFlipX;
        d.paraObj.attr1 &= ~kFlipX;
    } else {
        d.obj.attr1 &= ~kFlipX;
        d.paraObj.attr1 |= kFlipX;
    }
    if (!(d.formFlags & ffParachute) && !(d.formFlags & ffUninterruptible))
        drune::anims::restart(d.anim, &zudoAnimData[gfx::animSecondTurn]);
}
}  // namespace

void turn(Actor* a) { face(a, !facingLeft(a)); }
void faceLeft(Actor* a) { face(a, true); }
void faceRight(Actor* a) { face(a, false); }

void beginParachute(Actor* a) {
    PlayerRudodir& d = form(a);
    if (d.formFlags & ffParachuteBlocked) return;
    // Only sets the flag; chooseAnim starts the unfolding and its sound later in the same update.
    d.formFlags |= ffParachute;
    drune::audio::playSound(sfxParachute, 1024, 204);
}

void cancelParachute(Actor* a) {
    PlayerRudodir& d = form(a);
    // May be called without a parachute: the flag is simply cleared and nothing is thrown.
    const bool wasOpen = d.formFlags & ffParachute;
    d.formFlags &= ~ffParachute;
    // Only a canopy that has opened is thrown away.
    if (!wasOpen || !(playing(d, gfx::animSecondParachuteOpening) || playing(d, gfx::animSecondGlide))) return;
    const bool left = facingLeft(a);
    // This is where draw puts the canopy, leaving out its lag: from the centre to the right when
    // facing left, 32 pixels left of it when facing right, and 31 + 48 = 79 pixels above the feet.
    // The flip parameter matches the drawn one too.
    const int32_t x = a->body.x + kBodyW * 128 - (left ? 0 : 32 * 256);
    const int32_t y = a->body.y + kBodyH * 256 - 79 * 256;
    systems::actors::createImpl(&DiscardedParachuteImpl, {x, y}, left ? 0u : 1u);
    drune::audio::playSound(sfxDiscard);
    drune::audio::duckSong(192, 8, 8);
}

void die(Actor* a, uint8_t kind) {
    PlayerRudodir& d = form(a);
    // Switches blending off, since a cloaked form may have had it on.
    korri::reg16(hw::reg::BLDCNT) = 0;
    d.deathTimer = 0;
    d.dead = true;
    a->flags |= systems::actors::afNotObstacle;
    d.vel = {};
    d.deathKind = kind;
    cancelParachute(a);
    const uint16_t id = kind == 2 ? gfx::animSecondFlattened
                        : kind == 3 ? gfx::animSecondDissolve
                                    : gfx::animSecondDeath;
    drune::anims::restart(d.anim, &zudoAnimData[id]);
}

void playEnterDoor(Actor* a) {
    PlayerRudodir& d = form(a);
    drune::anims::restart(d.anim, &zudoAnimData[gfx::animSecondDoor]);
    d.formFlags |= ffUninterruptible;
}

int32_t doorOffset(const Actor* a) {
    const PlayerRudodir& d = form(a);
    if (d.anim.anim != &zudoAnimData[gfx::animSecondDoor]) return 0;
    // The clamp keeps a frame outside the table at its first or last entry, both of which are 0.
    return kDoorLift[std::clamp<int64_t>(d.anim.frame, 0, 15)];
}

// True from the first step of the fade, not only at full cloak, and false while the shade beams
// are open.
bool isInvisible(const Actor* a) { return form(a).visibility < kVisible && !shadeBeamsOpen(); }

void gainCloak(Actor* a) {
    PlayerRudodir& d = form(a);
    d.formFlags |= ffCloakAvailable;
    d.visibility = kVisible;
    setBlending();
}

namespace {
bool flag(const Actor* a, uint8_t f) { return (form(a).formFlags & f) != 0; }
void setFlag(Actor* a, uint8_t f, bool on) {
    uint8_t& flags = form(a).formFlags;
    flags = on ? flags | f : flags & ~f;
}
}  // namespace

bool cloakAvailable(const Actor* a) { return flag(a, ffCloakAvailable); }
bool parachuteActive(const Actor* a) { return flag(a, ffParachute); }
bool parachuteBlocked(const Actor* a) { return flag(a, ffParachuteBlocked); }
bool blowReduceKnockback(const Actor* a) { return flag(a, ffReduceKnockback); }
bool animUninterruptable(const Actor* a) { return flag(a, ffUninterruptible); }
bool forceLookUp(const Actor* a) { return flag(a, ffLookUp); }
bool forceLookDown(const Actor* a) { return flag(a, ffLookDown); }
void setCloakAvailable(Actor* a, bool on) { setFlag(a, ffCloakAvailable, on); }
void setParachuteBlocked(Actor* a, bool on) { setFlag(a, ffParachuteBlocked, on); }
void setBlowReduceKnockback(Actor* a, bool on) { setFlag(a, ffReduceKnockback, on); }
void setAnimUninterruptable(Actor* a, bool on) { setFlag(a, ffUninterruptible, on); }
void setForceLookUp(Actor* a, bool on) { setFlag(a, ffLookUp, on); }
void setForceLookDown(Actor* a, bool on) { setFlag(a, ffLookDown, on); }
int32_t flickerTimer(const Actor* a) { return form(a).flickerTimer; }
void setFlickerTimer(Actor* a, int32_t frames) { form(a).flickerTimer = frames; }
int32_t availableJumps(const Actor* a) { return form(a).availableJumps; }

void moduleInit() { state = {}; }
WENDLE_MODULE(541, actors_playerRudodir, moduleInit)
WENDLE_MODULE_STATE(actors_playerRudodir, state)

constexpr ActorImpl PlayerRudodirImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// Needs no suspend or resume, as it holds neither tiles nor a palette.
constexpr ActorImpl ParachuteBlockerImpl = {
    .getName = blockerName,
    .create = blockerCreate,
    .destroy = blockerDestroy,
    .update = blockerUpdate,
    .draw = blockerDraw,
};

constexpr ActorImpl DiscardedParachuteImpl = {
    .getName = discardedName,
    .create = discardedCreate,
    .destroy = discardedDestroy,
    .update = discardedUpdate,
    .draw = discardedDraw,
    .suspend = discardedSuspend,
    .resume = discardedResume,
};

}  // namespace actors::playerrudodir
