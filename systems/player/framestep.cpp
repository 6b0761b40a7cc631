// One player's frame. Later steps read what earlier ones wrote in the same
// frame, so the order is the order of the steps.
#include "systems/player/framestep.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "korri/utils.h"
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/player/probes.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace systems::player {

namespace world = systems::world;
using gameinput::GameKey;
using world::CellFlags;

// Combines the flags of the cells whose hitbox covers pixel row `row` somewhere across the body's
// width. The last column comes from px + b.w - 1, so a 16-pixel body at pixel 16 reads cell column
// 1 and not column 2 beside it.
CellFlags rowFlags(const Body& b, int64_t row) {
    const int64_t px = b.x >> 8;
    const int64_t centreX = px + b.w / 2;
    CellFlags out = 0;
    for (int64_t cx = px >> 4; cx <= (px + b.w - 1) >> 4; ++cx) {
        const world::CellKind k = world::cellAt(cx, row >> 4);
        const world::PixelRect r = world::getCellHitbox(cx, row >> 4, centreX, k);
        if (r.top <= row && row < r.bottom && r.left < px + b.w && r.right > px) out |= world::cellFlags[k];
    }
    return out;
}

namespace {

constexpr uint32_t kHFlip = 1u << 12;

// These families share one index, the aim set in chooseAim: 1 up, 2 down, 3 diagonally up, 4
// diagonally down, 0 for none of them. Keep that order in each, since chooseAnimation carries an
// aim from one family to the next.
constexpr uint8_t kRun[5] = {akRun, akAimUp, akAimDown, akRunAimDiagUp, akRunAimDiagDown};
constexpr uint8_t kRise[5] = {akRise, 23, 27, 35, 31};
constexpr uint8_t kRiseHold[5] = {akRiseHold, 24, 28, 36, 32};
constexpr uint8_t kFall[5] = {akFall, 25, 29, 37, 33};
constexpr uint8_t kFallLoop[5] = {akFallLoop, 26, 30, 38, 34};
constexpr uint8_t kStanding[5] = {akStand, akAimUp, akAimDown, akStandDiagUp, akStandDiagDown};

bool in(uint8_t kind, const uint8_t (&family)[5]) { return std::find(family, family + 5, kind) != family + 5; }

void animStep(State& p) { drune::anims::update(p.anim); }
void stillStep(State& p) { p.fallingTime = 0; }

// The frame of one record, with the values of this frame that later steps
// compare with.
struct Step {
    State& state;
    const FrameOps& ops;
    // Velocity as the frame began. Landing rewrites vel.y before chooseAnimation runs, so the
    // strength of the impact has to come from startVelY; horizontalSpeed reads startVelX for the
    // slide on ice.
    int32_t startVelX = 0;
    int32_t startVelY = 0;
    bool startHflip = false;  // at the start of the normal update
    uint8_t prevAim = 0;
    int teeter = 0;

    bool held(GameKey k) const { return playerinput::kIsDown(k, ops.input); }
    bool hit(GameKey k) const { return playerinput::kHit(k, ops.input); }
    bool released(GameKey k) const { return playerinput::kReleased(k, ops.input); }
    bool shooting() const { return held(gameinput::gkShoot); }
    bool inputUnlocked() const { return playerinput::inputLock <= 0 && !playerinput::mpInputLocked(ops.input); }
    bool dead() const { return state.mode == pmDead; }
    // Both foot probes come from the prologue and are not taken again after the move, so they
    // describe the ground the body was about to meet.
    CellFlags feet() const { return state.collideDownLeft | state.collideDownRight; }
    void setPriority(uint32_t priority) {
        state.obj.attr2 = (state.obj.attr2 & ~(3u << 11)) | priority << 11;
    }

    // Runs the steps in order; one that ends in the dead mode ends the frame.
    void run(std::initializer_list<void (*)(State&)> steps) {
        for (auto s : steps) {
            s(state);
            if (dead()) return;
        }
    }

    // ------------------------------------------------------------ prologue

    void prologue() {
        Body& b = state.body;
        if (ops.formExists(state)) ops.copyFromForm(state);

        Body side = b;
        // The side probes reach 512, two pixels, which is also the running speed horizontalSpeed
        // steers to. conveyors, teeterValue and normalUpdate reuse their results.
        side.x = b.x - 512;
        state.collideLeft = world::collide(side);
        side.x = b.x + 512;
        state.collideRight = world::collide(side);

        // Adding 255 before the shift rounds up to the next pixel. With b.y 0, a height of 16 and
        // vel.y 1 the sum is 4352, row 17; with vel.y 0 it is row 16, just under the body.
        const int32_t probeY = (b.y + b.h * 256 + state.vel.y + 255) >> 8;
        state.collideDownLeft = world::collidePoint({b.x >> 8, probeY});
        state.collideDownRight = world::collidePoint({(b.x + b.w * 256 - 256) >> 8, probeY});

        state.wasOnFloor2 = state.wasOnFloor;
        state.wasOnFloor = state.onFloor;

        Body feetRect = b;
        // The full-size player tests just the lowest 15 pixel rows, which leaves out cells beside
        // the upper body; another form tests its whole body.
        if (!ops.formExists(state)) {
            feetRect.y = b.y + (b.h - 15) * 256;
            feetRect.h = 15;
        }
        const CellFlags floor = world::collideY(feetRect, state.vel.y + 256);
        // onFloor is cleared here and set again by a landing in normalUpdate. A rising player
        // loses it even when the test, which looks 256 or one pixel further than vel.y, still
        // finds ground.
        if (!(floor & (world::cfSolid | world::cfOneWay)) || state.vel.y < 0) state.onFloor = false;

        // Last frame's bit has to be read before the mask drops it. The cell loop then rebuilds
        // pfBehindForeground from nothing, and the pair of bits tells entering from leaving.
        const uint8_t wasBehind = state.flags & pfBehindForeground ? pfWasBehindForeground : 0;
        state.flags =
            (state.flags & ~(pfBehindForeground | pfWasBehindForeground | pfNoGrowBack | pfFanPushed)) | wasBehind;
        const bool even = (world::state.globalTimer & 1) == 0;
        const int64_t centreX = state.center.x;
        int64_t mudLeft = INT64_MAX, mudRight = INT64_MIN;
        const int64_t px = b.x >> 8, py = b.y >> 8;
        // Both ends are inclusive and the far one lies just past the body, so a 16-pixel body at y
        // 0 also reads row 1, the cells it stands on.
        for (int64_t cy = b.y >> 12; cy <= (b.y + b.h * 256) >> 12; ++cy) {
            for (int64_t cx = b.x >> 12; cx <= (b.x + b.w * 256) >> 12; ++cx) {
                const world::CellKind k = world::cellAt(cx, cy);
                if (k == 122) state.flags |= pfNoGrowBack;
                if (k == 123) state.flags |= pfBehindForeground;
                if (k == 124) state.flags |= pfBehindForeground | pfNoGrowBack;
                if (even && (k == 120 || k == 121)) {
                    const world::PixelRect r = world::getCellHitbox(cx, cy, centreX, k);
                    // Mud counts when its hitbox overlaps the body and begins above the body's top
                    // row, so the particle made at b.y below appears where mud covers that edge.
                    if (px + b.w > r.left && px < r.right && py + b.h > r.top && py < r.bottom && r.top < py) {
                        mudLeft = std::min(mudLeft, r.left);
                        mudRight = std::max(mudRight, r.right);
                    }
                }
            }
        }
        const bool behind = state.flags & pfBehindForeground, wasBehindFg = state.flags & pfWasBehindForeground;
        if (behind && !wasBehindFg) setPriority(3);
        if (wasBehindFg && !behind) setPriority(2);

        if (mudLeft != INT64_MAX) {
            const int64_t lo = std::max<int64_t>(mudLeft * 256, b.x);
            const int64_t hi = std::min<int64_t>(mudRight * 256, b.x + b.w * 256);
            const int64_t x = lo + (hi > lo ? korri::utils::randomBelow(static_cast<int32_t>(hi - lo)) : 0);
            const bool tiny = korri::utils::randomBelow(2) != 0;
            const int32_t vx = static_cast<int32_t>((x - state.center.x * 256) / (tiny ? 2 : 4));
            links::mudParticle({static_cast<int32_t>(x), b.y}, {vx, korri::utils::randomBelow(768) - 512}, tiny);
        }
    }

    // ------------------------------------------------------------ the normal update

    void horizontalSpeed(bool onIce) {
        // a is the change of speed per frame. From rest to 512 takes 4 frames at 128 on firm
        // ground, 8 at 64 in the air and 16 at 32 on ice.
        int32_t a;
        bool slide;
        if (state.onFloor && onIce && inputUnlocked()) {
            a = 32;
            slide = true;
        } else if (!state.onFloor) {
            a = 64;
            slide = onIce && inputUnlocked();
        } else {
            a = 128;
            state.slideTimer = 0;
            slide = false;
        }
        const int forced = ops.forcedRun(state);
        const bool freeFall = state.flags & pfFreeFall;
        if (held(gameinput::gkLook) && (state.onFloor || state.ride || freeFall)) {
            if (held(gameinput::gkLeft))
                state.hflip = true;
            else if (held(gameinput::gkRight))
                state.hflip = false;
            state.vel.x = approach(state.vel.x, 0, a);
        } else if (held(gameinput::gkLeft) || forced < 0) {
            // Left is tested first, so it wins when both keys are held, and a forced run to the
            // left beats the right key. The facing stays locked during the hyperbeam while the
            // speed still changes.
            state.slideTimer = 0;
            if (!ops.firingHyperbeam(state)) state.hflip = true;
            state.vel.x = approach(state.vel.x, -512, a);
            state.hmoving = true;
        } else if (held(gameinput::gkRight) || forced > 0) {
            state.slideTimer = 0;
            if (!ops.firingHyperbeam(state)) state.hflip = false;
            state.vel.x = approach(state.vel.x, 512, a);
            state.hmoving = true;
        } else if (slide && state.slideTimer <= 49) {
            // The slide lasts up to 50 frames, as the timer runs from 0 to 49. Its target is at
            // most 64, a quarter pixel a frame: with a step of 32 a run at 512 takes 14 frames to
            // sink to it, and a player who stood still has target 0.
            ++state.slideTimer;
            const int32_t s = std::min(std::abs(startVelX), 64);
            state.vel.x = approach(state.vel.x, state.hflip ? -s : s, a);
        } else {
            state.vel.x = approach(state.vel.x, 0, a);
        }
    }

    void jump() {
        // A press is kept for its own frame and the two after it: the buffer reads 3, 2, 1, and at
        // 0 the test below returns. So a jump pressed just before landing still happens.
        if (hit(gameinput::gkJump))
            state.jumpInputBuffer = 3;
        else if (state.jumpInputBuffer > 0)
            --state.jumpInputBuffer;
        if (state.jumpInputBuffer <= 0 || !inputUnlocked() || !state.canJump || state.mode != pmNormal) return;
        state.body.y &= ~0xFF;
        if (state.animSet == asNoJet) {
            // Without the jet the jump also needs recent floor or a ride: coyoteTimer is 5 there
            // and counts 4, 3, 2, 1 in the air, four frames of grace. With the jet canJump is
            // enough, so one jump in mid-air works after walking off a ledge.
            if (state.coyoteTimer <= 0) return;
            state.jumpInputBuffer = 0;
            state.canJump = false;
            state.vel.y = -755;
            drune::audio::playSound(130);
        } else {
            state.jumpInputBuffer = 0;
            state.canJump = false;
            state.vel.y = -1203;
            links::jetPuff({state.center.x + (state.hflip ? 8 : -8), state.center.y + 12}, state.hflip);
            drune::audio::playSound(80);
            if (state.knockbackVel.y < 0) state.knockbackVel.y = 0;
        }
        ops.jumped(state);
    }

    void verticalSpeed() {
        if (state.flags & pfFreeFall) {
            if (!held(gameinput::gkLook))
                state.freefallSpeed = held(gameinput::gkUp) ? -1 : held(gameinput::gkDown) ? 1 : 0;
            // Up slows the fall to 1152 and down speeds it to 2432, around the plain 1792. The
            // return below skips gravity and the cut of a released jump.
            const int32_t target = state.freefallSpeed < 0 ? 1152 : state.freefallSpeed > 0 ? 2432 : 1792;
            state.vel.y = approach(state.vel.y, target, state.freefallSpeed == 0 ? 32 : 42);
            const int32_t slide = state.freefallSpeed < 0 ? 12800 : state.freefallSpeed > 0 ? -12800 : 0;
            state.camSlide.y = approach(state.camSlide.y, slide, 384);
            return;
        }
        // Letting go of jump halves the rise: -1203 becomes -601, and gravity then makes it -550.
        // A forced full-height jump, a launch and a drillHop keep their speed.
        if (released(gameinput::gkJump) && state.vel.y < 0 && !state.maxHeightJumpForced &&
            state.mode != pmLaunched && !state.drillHop)
            state.vel.y /= 2;
        state.vel.y = std::min(state.vel.y + 51, 1792);
    }

    void chooseAim() {
        prevAim = state.aim;
        const int forced = ops.forcedAim(state);
        if (forced >= 0) {
            state.aim = static_cast<uint8_t>(forced);
        } else if (!ops.firingHyperbeam(state)) {
            const bool sideways = held(gameinput::gkLeft) || held(gameinput::gkRight);
            if (held(gameinput::gkUp)) {
                if (!ops.advanceTalk(state)) state.aim = sideways ? 3 : 1;
            } else if (held(gameinput::gkDown)) {
                state.aim = sideways ? 4 : 2;
            } else {
                ops.cancelTalk(state);
                state.aim = 0;
            }
        }
        // Comes last so that a forced aim is changed too: with the drill firing or winding down,
        // diagonally down becomes straight down.
        if (ops.drillSelected(state) && state.aim == 4 && (shooting() || state.drillWinddown > 0)) state.aim = 2;
    }

    void limitVerticalKnockback() {
        if (state.flags & pfFreeFall) return;
        const int32_t lo = state.animSet == asNoJet ? -512 : -1152;
        state.knockbackVel.y = trimKnockback(state.knockbackVel.y, state.vel.y, lo, 1792);
    }

    world::ConveyorPush conveyors() {
        const Body& b = state.body;
        const bool intoWall = (state.vel.x < 0 && (state.collideLeft & world::cfSolid)) ||
                              (state.vel.x > 0 && (state.collideRight & world::cfSolid));
        // A belt doesn't press the player into a wall already being moved against, except on a
        // slope. The zero result also keeps the belt out of dy in normalUpdate.
        if (intoWall && !(feet() & world::cfSlope)) return {0, 0};
        world::ConveyorPush c;
        // With solid ground under both feet outside mode 2, the belt is read again 3 pixels in
        // from each side: a body 16 wide uses pixels 3 and 12, so a belt under the outermost
        // pixels alone doesn't push.
        if (world::state.conveyorMode == 2 || !(state.collideDownLeft & world::cfSolid) ||
            !(state.collideDownRight & world::cfSolid)) {
            c = world::getConveyorVel(state.collideDownLeft, state.collideDownRight);
        } else {
            const int32_t y = b.y + b.h * 256 + state.vel.y + 255;
            c = world::getConveyorVel(world::collidePointFixed({b.x + 768, y}),
                                      world::collidePointFixed({b.x + b.w * 256 - 1023, y}));
        }
        const int32_t bound = 256 * std::abs(c.push);
        if (world::state.conveyorMode == 2) {
            // Mode 2 shares the push between the player's own speed and the knockback. For push 2
            // they change by 32 and 72 a frame, bounded at 512; other modes put 128 into the
            // knockback alone.
            state.vel.x = incBounded(state.vel.x, 16 * c.push, -bound, bound);
            state.knockbackVel.x = incBounded(state.knockbackVel.x, 36 * c.push, -bound, bound);
        } else {
            state.knockbackVel.x = incBounded(state.knockbackVel.x, 64 * c.push, -bound, bound);
        }
        return c;
    }

    // Teeter value on the floor: 1 with the edge in front, -1 behind, 0 none.
    int teeterValue() {
        if (const int wobble = ops.forcedWobble(state)) return wobble;
        const Body& b = state.body;
        const int32_t y = (b.y >> 8) + b.h;
        const int32_t x0 = b.x >> 8, x1 = x0 + b.w, xm = (x0 + x1) / 2;
        const int forward = state.hflip ? -1 : 1;
        bool left, right, middle;
        if (state.ride) {
            if (state.ride.get()->flags & 0x80) {
                auto on = [this](int64_t x, int64_t yy) {
                    return x >= state.rideHitbox[0] && x < state.rideHitbox[2] && yy >= state.rideHitbox[1] &&
                           yy < state.rideHitbox[3];
                };
                left = on(x0, y + 4), right = on(x1, y + 4), middle = on(xm, y + 4);
            } else {
                left = right = middle = false;
            }
        } else {
            const CellFlags mask = (feet() & (world::cfSolid | world::cfOneWay)) ? 3 : 7;
            left = world::collidePoint({x0, y + 1}) & mask;
            right = world::collidePoint({x1, y + 1}) & mask;
            middle = world::collidePoint({xm, y + 1}) & mask;
        }
        if ((state.collideLeft & world::cfSlopeWall) && (state.collideLeft & world::cfMirrored) &&
            !(state.collideDownRight & world::cfSolid))
            return forward;
        if ((state.collideRight & world::cfSlopeWall) && !(state.collideRight & world::cfMirrored) &&
            !(state.collideDownLeft & world::cfSolid))
            return -forward;
        if (!middle) {
            // Facing right with ground under the left corner alone gives 1, the edge in front;
            // facing left on the same spot gives -1. Ground under the middle skips this test,
            // whatever the corners meet.
            if (left) return forward;
            if (right) return -forward;
        }
        return 0;
    }

    // ------------------------------------------------------------ animation choice

    // Starts an animation at a given frame (its timer full).
    void startAt(uint8_t kind, int64_t index) {
        restartAnim(state, kind);
        // Short animations are clamped: index 3 in one of 2 frames starts at frame 1.
        state.anim.frame = std::min<int64_t>(index, state.anim.anim->count - 1);
        state.anim.timer = drune::anims::duration(state.anim.anim->frames[state.anim.frame]) + 1;
    }

    void landingEffects(int32_t v) {
        const CellFlags f = feet();
        if (!(f & (world::cfSolid | world::cfOneWay))) return;
        const Body& b = state.body;
        const Vec2f centre = {b.x + b.w * 128, b.y + b.h * 128};
        if (f & world::cfConveyorMud) {
            const Vec2f bottom = {centre.x, b.y + b.h * 256};
            for (int i = 0; i < 3; ++i) {
                const int32_t vx = state.vel.x + korri::utils::randomBelow(1024) - 512;
                const int32_t vy = korri::utils::randomBelow(256) - 768;
                links::mudParticle(bottom, {vx, vy}, false);
                links::mudParticle(bottom, {-vx, vy}, true);
            }
            drune::audio::playSound(83);
        } else if (v > 1152 || state.mode == pmLaunched) {
            links::dust(2, centre);
            namespace cam = drune::systems::camera;
            // Half the impact speed: a fall at 1400 shakes by 700. The fields below are reset with
            // it, so nothing counted for an earlier shake carries over.
            cam::shakeAmount = v / 2;
            cam::shakeDecay = 64;
            cam::shakeRepeats = 0;
            cam::shakeTimer = 0;
            cam::shakeTarget = 0;
            cam::bounceAmount = {0, 1};
            cam::bounceFrame = 0;
            drune::audio::playSound(82);
        } else {
            drune::audio::playSound(83);
            links::dust(v > 870 ? 1 : 0, centre);
        }
    }

    void chooseAnimation() {
        const uint8_t kind = state.animKind;
        const bool shootingAimed = shooting() && state.aim != 0;
        const bool turned = state.hflip != startHflip;
        if (state.mode == pmHeld || state.mode == pmLaunched) {
            setAnim(state, akHeld);
            return;
        }
        if (state.mode == pmSlashing) {
            if (kind < akSlash1 || kind > akSlashEnd) restartAnim(state, akSlash1);
            return;
        }
        if ((kind == akEnterDoor && ops.doorAnimationRunning(state)) || (kind == akPatPat && !animEnded(state)))
            return;

        if (state.onFloor) {
            // This is the frame of touchdown: the move has just set onFloor, while wasOnFloor
            // still holds the value from before it. Falls at 512 or less outside a launch, and
            // landings while firing with an aim, go on to the choices below.
            if (!state.wasOnFloor && (startVelY > 512 || state.mode == pmLaunched) && !shootingAimed) {
                const int32_t v = startVelY;
                if (state.vel.y > 0 && !(feet() & world::cfSlope)) state.vel.y = 0;
                const uint8_t landing = teeter < 0 ? akLandTeeterBehind : teeter > 0 ? akLandTeeterFront : akLand;
                landingEffects(v);
                // Harder landings play more of the animation: above 870 from frame 0, above 768
                // from frame 1, otherwise from frame 3.
                startAt(landing, v > 870 ? 0 : v > 768 ? 1 : 3);
                return;
            }
            if (kind == akLand || kind == akLandTeeterFront || kind == akLandTeeterBehind) {
                const bool over = shootingAimed || (state.hmoving ? state.anim.frame >= 4 : animEnded(state));
                if (!over) return;
            }
            if (turned && !shooting()) {
                restartAnim(state, akTurn);
                return;
            }
            if (kind == akTurn && !animEnded(state) && !shooting()) return;
            if (state.hmoving) {
                setAnim(state, kRun[state.aim % 5]);
                return;
            }
            uint8_t standing = kStanding[state.aim % 5];
            if (state.aim == 0) standing = teeter > 0 ? akTeeterFront : teeter < 0 ? akTeeterBehind : akStand;
            if (state.aim != 0 && state.aim != prevAim)
                restartAnim(state, standing);
            else
                setAnim(state, standing);
            if (shootingAimed) {
                // Firing while aimed goes straight to the last frame, past those that lead up to
                // it.
                state.anim.frame = state.anim.anim->count - 1;
                state.anim.timer = 0;
            }
            return;
        }

        if (kind == akTumble) {
            if (animEnded(state)) restartAnim(state, akLying);
            return;
        }
        // Lying holds while the player is off the floor; the floor branch above has no case for
        // it, so touching ground lets other animations in.
        if (kind == akLying) return;
        if (turned && !shooting()) {
            restartAnim(state, akTurn);
            return;
        }
        if (kind == akTurn && !animEnded(state)) return;
        const uint8_t aim = state.aim % 5;
        if (state.vel.y > 0) {
            // Testing whole families lets the aim change in mid-fall without replaying the start:
            // a fall loop moves to the loop of the new aim, and a fall start runs to its end
            // first.
            if (in(kind, kFallLoop) || (in(kind, kFall) && animEnded(state)))
                setAnim(state, kFallLoop[aim]);
            else if (!in(kind, kFall))
                restartAnim(state, kFall[aim]);
        } else {
            if (in(kind, kRise)) {
                if (animEnded(state)) setAnim(state, kRiseHold[aim]);
            } else if (in(kind, kRiseHold)) {
                if (state.aim != prevAim) setAnim(state, kRiseHold[aim]);
            } else {
                restartAnim(state, kRise[aim]);
            }
        }
    }

    // The full-size player's frame in the normal modes.
    void normalUpdate() {
        Body& b = state.body;
        startHflip = state.hflip;
        state.camSlopeStep = 0;
        if (!ops.scriptRunning()) ops.returnToShip(state);
        if (state.onFloor) state.drillHop = false;
        ops.shield(state);
        state.hmoving = false;
        const CellFlags f = feet();
        state.hmovingTilt = (f & world::cfSteepSlope) ? ((f & world::cfMirrored) ? -1 : 1) : 0;
        ops.forcedMovement(state);

        const bool onIce = rowFlags(b, (b.y >> 8) + b.h) & world::cfIce;
        horizontalSpeed(onIce);

        // Follows horizontalSpeed so that it flips the facing chosen there, and precedes attr1 so
        // that the sprite shows it in the same frame.
        if (ops.takeForcedTurn(state)) state.hflip = !state.hflip;
        state.obj.attr1 = state.hflip ? state.obj.attr1 | kHFlip : state.obj.attr1 & ~kHFlip;
        if (state.coyoteTimer > 0) --state.coyoteTimer;
        if (state.onFloor || state.ride || world::state.godMode) {
            state.maxHeightJumpForced = false;
            state.canJump = true;
            state.coyoteTimer = 5;
        }
        state.fallingTime = (!state.onFloor && !state.ride && state.vel.y > 0) ? state.fallingTime + 1 : 0;

        // The jump comes before gravity, so a jet jump leaves at -1203 + 51 = -1152 on its first
        // frame and the one without the jet at -755 + 51 = -704.
        jump();
        state.canJumpTimer = state.canJump ? state.canJumpTimer + 1 : 0;
        verticalSpeed();
        chooseAim();
        limitVerticalKnockback();
        const world::ConveyorPush c = conveyors();

        const int32_t dx = state.vel.x + state.knockbackVel.x + state.recoil;
        // In mode 2 mud flies on every fourth tick if belt and movement are strong enough: push 1
        // with dx 64 passes, with 63 it doesn't. Bit 4 of the timer switches between normal and
        // tiny from one to the next.
        if (world::state.conveyorMode == 2 && std::abs(c.push * dx) > 63 && world::state.globalTimer % 4 == 0) {
            const bool normal = (world::state.globalTimer & 4) != 0;
            const Vec2f bottom = {b.x + b.w * 128, b.y + b.h * 256};
            const int32_t vy = korri::utils::randomBelow(512) - 768 - (normal ? 0 : 256);
            links::mudParticle(bottom, {dx + korri::utils::randomBelow(512) - 256, vy}, !normal);
        }
        // Steep belt mud underfoot can start rolling. The return then leaves out the move and the
        // rest of this update, and dispatch takes the pmRolling steps from the next frame.
        for (CellFlags probe : {state.collideDownLeft, state.collideDownRight}) {
            if ((probe & world::cfConveyorMud) && (probe & world::cfSteepSlope) && !(probe & world::cfContinuation)) {
                ops.beginRolling(state);
                if (state.mode == pmRolling) return;
            }
        }

        const int32_t oldY = b.y >> 8;
        const CellFlags hx = world::moveX(b, dx, world::cfSolid);
        const int32_t dy = state.vel.y + state.knockbackVel.y + c.kind * 256;
        const CellFlags hy = world::moveY(b, dy, world::cfSolid | world::cfOneWay);
        world::unstick(b, dx, dy);
        state.recoil = approach(state.recoil, 0, 64);

        // A rise stopped under something solid bumps the head; anything else
        // that stopped the move counts as below.
        const bool vertical = hy & (world::cfSolid | world::cfOneWay);
        if (vertical && dy < 0 && (rowFlags(b, (b.y >> 8) - 1) & world::cfSolid)) {
            state.vel.y += 76;
            if ((hy & world::cfHurtsAbove) && ops.damageable(state)) state.hitSpikesFromBelow = true;
        } else if (vertical && state.vel.y > 0) {
            state.onFloor = true;
            state.fallingTime = 0;
            if ((hy & world::cfHurtsBelowFeet) && ops.damageable(state)) state.hitFeetOnSpikes = true;
            state.knockbackVel.y = 0;
            const int32_t sign = dx > 0 ? 1 : dx < 0 ? -1 : 0;
            // When direction and tilt agree, landing leaves a downward speed of one pixel a frame
            // per unit of tilt, so the next move follows the slope down; when they disagree the
            // product is negative and becomes 0, as on the flat.
            state.vel.y = std::max(sign * static_cast<int32_t>(aiutils::tiltUnder(state.body)) * 256, 0);
        }

        if (hx & world::cfSolid) {
            // The wall takes the player's own speed when the move went that way. If knockback or
            // recoil carried the body against it, the own speed stays and the knockback drops to
            // three quarters, 400 to 300.
            const bool sameWay = state.vel.x == 0 || dx == 0 || (state.vel.x > 0) == (dx > 0);
            if (sameWay) {
                state.vel.x = 0;
                state.hmoving = false;
            } else {
                state.knockbackVel.x = state.knockbackVel.x * 192 / 256;
            }
        } else if ((dx > 0 && (state.collideRight & world::cfSlope)) ||
                   (dx < 0 && (state.collideLeft & world::cfSlope))) {
            // The move is already done, so this slows the start of the next frame: 512 becomes 320
            // on a steep slope and 352 on another.
            const bool steep = (state.collideLeft | state.collideRight) & world::cfSteepSlope;
            state.vel.x = state.vel.x * (steep ? 160 : 176) / 256;
        }

        if (state.onFloor) {
            // Needs floor both before and after the move, so walking along a slope counts and a
            // landing from the air doesn't.
            if (state.wasOnFloor && state.vel.y >= 0) state.camSlopeStep = ((b.y >> 8) - oldY) * 256;
            state.knockbackVel.x = approach(state.knockbackVel.x, 0, 24);
        } else {
            state.knockbackVel.x = approach(state.knockbackVel.x, 0, 8);
        }
        state.knockbackVel.y = approach(state.knockbackVel.y, 0, 16);

        if (!dead()) ops.wrap(state);
        ops.updateRide(state);
        if (state.ride && !dead()) {
            if (ops.rideIsCrateToEnter(state) && held(gameinput::gkDown)) {
                ops.beginEnteringCrate(state);
                return;
            }
            if (ops.rideIsLeaf(state)) {
                ops.beginRidingLeaf(state);
                return;
            }
        } else if (!state.ride) {
            // Liquid is checked for a player without a ride. If it submerges or kills, the
            // animation and camera steps below are skipped.
            ops.liquid(state);
            if (state.mode == pmSubmerged || dead()) return;
        }

        ops.weaponPreAnim(state);
        // teeter has to be ready before chooseAnimation, which picks landing and standing
        // animations by it, and the choice has to be made before the animation is updated.
        teeter = state.onFloor ? teeterValue() : 0;
        chooseAnimation();
        ops.doorOffset(state);
        ops.camera(state);
        ops.center(state);
        drune::anims::update(state.anim);
        ops.weaponOffsets(state);
        ops.weaponPostAnim(state);
    }

    // Mode 7 and 8 before the normal update.
    void heldOrLaunchedFixUp() {
        // A spin trap keeps the held or launched mode for as long as it is the ride, and
        // chooseAnimation then shows akHeld.
        if (state.ride && ops.rideIsSpinTrap(state)) return;
        if (state.mode == pmHeld) state.mode = pmNormal;
        // Without a spin trap held ends at once, while launched lasts until floor or a ride, its
        // sideways speed braked by 38 a frame on top of what horizontalSpeed does.
        if (state.mode == pmLaunched) {
            if (state.onFloor || state.ride)
                state.mode = pmNormal;
            else
                state.vel.x = approach(state.vel.x, 0, 38);
        }
    }

    void dispatch() {
        const FrameOps& o = ops;
        switch (state.mode) {
            case pmNormal:
            case pmSlashWindUp:
            case pmHeld:
            case pmLaunched:
            case pmEnteringDoor:
                // Spikes go first because they may kill, and the return then keeps a dead player
                // out of the normal update.
                o.spikes(state);
                if (dead()) return;
                heldOrLaunchedFixUp();
                if (!o.formFrame(state)) normalUpdate();
                break;
            // From here on normalUpdate is not run, so each list names the shared steps its mode
            // uses, such as wrap, camera and shield, in the order they run.
            case pmFloating: run({animStep, stillStep, o.weaponOffsets, o.wrap, o.camera, o.shield}); break;
            case pmDead: o.death(state); break;
            case pmTeleporting: run({o.teleport, o.camera}); break;
            case pmSlashing: run({o.center, o.wrap, o.camera, o.liquid, o.shield, o.slash, o.updateRide}); break;
            case pmDrilling: run({o.drilling, o.center, o.wrap, o.camera, o.shield}); break;
            case pmEnteringCrate: run({stillStep, o.enteringCrate, o.camera, o.shield}); break;
            case pmInCrate: run({stillStep, o.inCrate, o.center, o.wrap, o.camera}); break;
            case pmRidingLeaf:
                // weaponPreAnim and weaponPostAnim enclose leafRiding as they enclose
                // chooseAnimation in normalUpdate.
                run({o.weaponPreAnim, o.leafRiding, o.spikes, o.center, o.weaponOffsets, o.weaponPostAnim, o.wrap,
                     o.camera, o.shield});
                break;
            case pmRolling:
                run({o.rolling, o.center, o.liquid, o.spikes, o.weaponOffsets, o.wrap, o.camera, o.shield});
                break;
            case pmInGeyser:
                run({animStep, stillStep, o.center, o.liquid, o.spikes, o.weaponOffsets, o.wrap, o.camera,
                     o.shield});
                break;
            case pmSubmerged: run({animStep, o.submerged, o.shield}); break;
            case pmPatPat: run({o.patPat, o.camera, o.shield}); break;
            default: break;
        }
    }
};

}  // namespace

void stepFrame(State& p, const FrameOps& ops) {
    Step s{p, ops};
    s.startVelX = p.vel.x;
    s.startVelY = p.vel.y;
    // The prologue runs in each mode, the dead one included, and must precede dispatch, whose
    // steps build on its probes and floor flags.
    s.prologue();
    s.dispatch();
}

}  // namespace systems::player
