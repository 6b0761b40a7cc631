// The three members' state machines: what entering each state does and
// each state's step of a frame.
#include <cstdlib>

#include "actors/huntdowngang/members_internal.h"
#include "actors/huntdowngang_projectiles.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/player.h"

namespace actors::huntdowngang::detail {

namespace {

namespace gfx = korri::graphics;
namespace player = systems::player;
namespace projectiles = actors::huntdowngang_projectiles;

// The test is "greater than", so this puts the border at exactly 90 px: 23040 / 256.
constexpr int32_t kFarThrow = 23039;   // 24.8: the player farther than this from the axe's start
constexpr int32_t kNearToAim = 30720;  // Rarevu aims at once within 120 px of the player
constexpr int32_t kNearToStop = 23040;  // and stops approaching within 90 px
// Entering vsRunToTarget swaps between the two. A fresh record holds 0, which is neither, so the
// first run heads for 384 px.
constexpr int32_t kRunTargetA = 384 * 256, kRunTargetB = 640 * 256;

Counters& counters() { return state.counters; }

// The body's x is 24.8 but its width is in whole pixels, so half the width is w * 128: a width of
// 16 adds 2048, which is 8 px.
int32_t playerCentreX() {
    const drune::types::Body& p = player::state.body;
    return p.x + p.w * 128;
}

// Marker 3, where a marker run stops, does not count, so a member standing there is free to go on
// with its attack.
bool pointsAway(uint8_t marker) { return marker == 1 || marker == 2; }

// States 0 and the idle of 2: the idle animation again once another has ended.
void idleAgain(Member& m, uint16_t idle) {
    // The second test keeps an idle that has itself ended from being restarted frame after frame.
    // Callers also pass holding poses here, such as Rarevu's while it aims or waits.
    if (finished(m) && playing(m) != idle) play(m, idle);
}

// Clears `entered`, so the facing is decided once per entry and the member does not keep turning
// while the player moves around it.
void faceThePlayerOnEntry(Actor* a, Member& m) {
    if (!m.entered) return;
    m.entered = false;
    if (!facesPlayer(a, m)) turn(a);
}

// A member gives up its place only while all are alive and the rotation timer has run out. On true
// it has already teleported out, so the caller must return false without touching its state again.
bool rotatedOut(Actor* a) {
    if (!allAlive() || counters().combatRotationTimer > 0) return false;
    teleportOut(a);
    return true;
}

// ---- VuviRevur

bool targetAhead(const Actor* a, const VuviRevur& v) {
    // Both comparisons are strict: standing exactly on the target counts as having reached it,
    // whichever way the member faces.
    return facingRight(v) ? v.runTargetX > centreX(a) : v.runTargetX < centreX(a);
}

void throwAxe(Actor* a, VuviRevur& v) {
    const Vec2f from = throwPoint(a, v, kVuviRevur);
    const int32_t sign = facingRight(v) ? 1 : -1;
    // Measured from the throw point without regard to side. The far throw starts at 3 px ahead and
    // 6 px up per frame, the near one at about 2.8 and 4.5. Under the axe's gravity of 51 they are
    // back at their starting height after roughly 177 and 123 px.
    const bool far = std::abs(playerCentreX() - from.x) > kFarThrow;
    projectiles::throwAxe(from, far ? Vec2f{sign * 768, -1536} : Vec2f{sign * 716, -1152});
    throwSound(kVuviRevur);
}

void runToTarget(Actor* a, VuviRevur& v) {
    if (v.entered) {
        v.entered = false;
        if (!targetAhead(a, v)) turn(a);
    }
    // The look ahead runs at every difficulty; the jump that answers it is left out at difficulty
    // 0.
    if (checkAheadForBullets(a) && difficulty() != 0) jump(a);
    if (targetAhead(a, v)) {
        runAhead(v, kVuviRevur, gfx::animVuviRevurIdle);
        if (v.marker != 0) setState(a, vsMarkerRun);
        return;
    }
    // Past the target it brakes instead of turning back. The test for exactly 0 below relies on
    // toward() ending on its target, as 768 is not a multiple of 102.
    v.velX = toward(v.velX, 0, kBrake);
    if (finished(v) || playing(v) == gfx::animVuviRevurRun) play(v, gfx::animVuviRevurSkid);
    if (v.velX == 0) setState(a, pointsAway(v.marker) ? vsMarkerRun : vsWindUp);
}

// Works through its phases by the animation that is playing: face the player, let a turn finish,
// start the wind-up, then throw. Starting the wind-up sooner would cut the turn short.
void windUp(Actor* a, VuviRevur& v) {
    faceThePlayerOnEntry(a, v);
    if (playing(v) == gfx::animVuviRevurTurn && !finished(v)) return;
    if (playing(v) != gfx::animVuviRevurWindUp) {
        play(v, gfx::animVuviRevurWindUp);
        return;
    }
    // The throw comes from the animation's position, not from its end: frame index 6 or later,
    // with that frame's time used up.
    if (v.anim.frame > 5 && v.anim.timer <= 0) setState(a, vsThrow);
}

// A hit during a hurt switches to the other animation, so two hits in a row look different;
// otherwise the choice is random.
uint16_t hurtAnim(const Member& m) {
    if (playing(m) == gfx::animVuviRevurHurtA) return gfx::animVuviRevurHurtB;
    if (playing(m) == gfx::animVuviRevurHurtB) return gfx::animVuviRevurHurtA;
    return korri::utils::randomBelow(2) ? gfx::animVuviRevurHurtB : gfx::animVuviRevurHurtA;
}

// ---- Rarevu

void decideRarevu(Actor* a, Rarevu& r) {
    if (r.damageExceeded) {
        leaveAfterHurt(a);
        return;
    }
    // Starting to aim within 120 px but approaching down to 90 leaves a band between: at 100 px it
    // aims where it stands, while from 150 px it runs until less than 90 remain.
    setState(a, std::abs(playerCentreX() - centreX(a)) < kNearToAim ? rsAim : rsApproach);
}

void approach(Actor* a, Rarevu& r) {
    faceThePlayerOnEntry(a, r);
    // Braking is not remembered. If the player gets 90 px away again before the member has
    // stopped, it runs on, still in the direction chosen on entry.
    if (std::abs(playerCentreX() - centreX(a)) < kNearToStop) {
        if (brake(r, kRarevu)) setState(a, pointsAway(r.marker) ? rsMarkerRun : rsAim);
        return;
    }
    runAhead(r, kRarevu, gfx::animRarevuIdle);
    if (r.marker != 0) setState(a, rsMarkerRun);
}

// A boomerang that never came out (the actor pool was full) or is gone
// counts as caught.
void boomerangOut(Actor* a, Rarevu& r) {
    idleAgain(r, gfx::animRarevuWait);
    --r.stateTimer;
    Actor* b = r.boomerang.get();
    // Refreshed every frame, so the boomerang returns to where the member is now, for example
    // after the lift has moved it.
    if (b) projectiles::setBoomerangHome(b, {centreX(a), a->body.y + a->body.h * 128});
    // The 15 frames set on entry must pass first, or a boomerang still leaving the member could
    // count as caught.
    if (r.stateTimer <= 0 && (!b || prop::overlaps(b->body, a->body))) setState(a, rsCatch);
}

void letGoOfBoomerang(Rarevu& r) {
    if (Actor* b = r.boomerang.get()) projectiles::orphanBoomerang(b);
}

// ---- Riveze

void afterVolley(Actor* a, Riveze& z) {
    // Counted before the marker test, so a volley followed by a marker run is used up too. The run
    // leads back to aiming even at 0 left; that extra throw makes it -1, which ends the round.
    --z.volleys;
    if (pointsAway(z.marker)) {
        setState(a, zsMarkerRun);
    } else if (z.volleys > 0) {
        setState(a, zsAim);
    } else {
        setState(a, gsReady);
        // Must follow setState(), whose entry step starts the idle animation and would replace
        // this one. The ready state goes back to idle once it ends.
        play(z, gfx::animRivezeRecover);
    }
}

}  // namespace

// ---- entering states

void enterVuviRevur(Actor* a, VuviRevur& v, uint8_t s) {
    if (s == vsHurt) {
        // Chosen before play() below, because the choice depends on the animation still running.
        // Likewise backupState() is called while v.state is still the interrupted state.
        const uint16_t anim = hurtAnim(v);
        backupState(a);
        hurtRumble(v);
        v.hurtTimer = 10;
        v.state = s;
        v.entered = true;
        showTouchable(a);
        play(v, anim);
        return;
    }
    v.state = s;
    v.entered = true;
    if (s == gsOut) {
        hideUntouchable(a);
        return;
    }
    if (s == vsDying) {
        dyingEntry(a, v, gfx::animVuviRevurDying);
        return;
    }
    showTouchable(a);
    switch (s) {
    case gsPuppet:
    case gsReady: play(v, gfx::animVuviRevurIdle); break;
    case vsRunToTarget: v.runTargetX = v.runTargetX == kRunTargetA ? kRunTargetB : kRunTargetA; break;
    case vsThrow:
        play(v, gfx::animVuviRevurThrow);
        // Thrown on entry rather than in the state's step, so one visit to the state makes one
        // axe.
        throwAxe(a, v);
        break;
    case vsFollowThrough:
        play(v, gfx::animVuviRevurFollowThrough);
        v.stateTimer = 30;
        break;
    case vsRecover: play(v, gfx::animVuviRevurRecover); break;
    default: break;  // the marker run and the wind-up start on their first frame
    }
}

void enterRarevu(Actor* a, Rarevu& r, uint8_t s) {
    const uint8_t was = r.state;
    r.state = s;
    r.entered = true;
    switch (s) {
    case gsOut:
        hideUntouchable(a);
        // Orphaned before the reference is cleared, since the reference is the way to reach it.
        // The boomerang then outlives its thrower's exit and ends by its own countdown.
        letGoOfBoomerang(r);
        r.boomerang = ActorRef();
        return;
    case rsDying:
        dyingEntry(a, r, gfx::animRarevuDying);
        letGoOfBoomerang(r);
        return;
    default: break;
    }
    showTouchable(a);
    switch (s) {
    case gsPuppet: play(r, gfx::animRarevuIdle); break;
    case gsReady:
        play(r, gfx::animRarevuIdle);
        r.stateTimer = 60;
        break;
    case rsAim:
        play(r, gfx::animRarevuAim);
        r.stateTimer = 20;
        break;
    case rsBoomerangOut: {
        play(r, gfx::animRarevuThrow);
        r.stateTimer = 15;
        const int32_t vx = facingRight(r) ? 768 : -768;
        Actor* b = projectiles::throwBoomerang(throwPoint(a, r, kRarevu), {vx, 0});
        // A failed throw stores an empty reference, which boomerangOut() treats as a catch once
        // the timer is up.
        r.boomerang = ActorRef(b);
        if (b) projectiles::setBoomerangThrower(b, a);
        throwSound(kRarevu);
        break;
    }
    case rsCatch:
        if (Actor* b = r.boomerang.get()) systems::actors::destroyActor(b);
        r.boomerang = ActorRef();
        play(r, gfx::animRarevuCatch);
        r.stateTimer = 10;
        break;
    case rsHurt:
        hurtRumble(r);
        play(r, gfx::animRarevuHurt);
        r.hurtTimer = 10;
        // A second hit while hurt keeps the first saved state; saving rsHurt itself would make the
        // member return to being hurt.
        if (was != rsHurt) r.savedState = was;
        break;
    default: break;  // the approach and the marker run start on their first frame
    }
}

void enterRiveze(Actor* a, Riveze& z, uint8_t s) {
    z.state = s;
    z.entered = true;
    if (s == gsOut) {
        hideUntouchable(a);
        return;
    }
    if (s == zsDying) {
        dyingEntry(a, z, gfx::animRivezeDying);
        return;
    }
    showTouchable(a);
    switch (s) {
    case gsPuppet: play(z, gfx::animRivezeIdle); break;
    case gsReady:
        play(z, gfx::animRivezeIdle);
        z.stateTimer = 40;
        // One throw per volley: two before the next pause at difficulty 0, otherwise three.
        z.volleys = difficulty() == 0 ? 2 : 3;
        break;
    case zsAim:
        play(z, gfx::animRivezeAim);
        z.stateTimer = 35;
        break;
    case zsThrow:
        play(z, gfx::animRivezeThrow);
        z.stateTimer = 15;
        projectiles::throwKnife(throwPoint(a, z, kRiveze), {facingRight(z) ? 768 : -768, 0});
        throwSound(kRiveze);
        break;
    case zsHurt:
        hurtRumble(z);
        play(z, gfx::animRivezeHurt);
        // Shares the timer of the interrupted state and so overwrites its countdown. That is why
        // this hurt ends in gsReady and not where it began.
        z.stateTimer = 10;
        break;
    default: break;  // the marker run starts on its first frame
    }
}

// ---- a frame of each state

bool stepVuviRevur(Actor* a, VuviRevur& v) {
    switch (v.state) {
    case gsPuppet:
        if (v.onGround && finished(v)) play(v, gfx::animVuviRevurIdle);
        break;
    case gsReady:
        // The idle has to play through once on the ground before the next choice, which makes the
        // pause between attacks as long as that animation.
        if (!v.onGround || !finished(v)) break;
        play(v, gfx::animVuviRevurIdle);
        if (rotatedOut(a)) return false;
        setState(a, pointsAway(v.marker) ? vsMarkerRun : vsRunToTarget);
        break;
    case vsRunToTarget: runToTarget(a, v); break;
    case vsMarkerRun: markerRun(a, v, kVuviRevur, vsWindUp); break;
    case vsWindUp: windUp(a, v); break;
    case vsThrow:
        if (finished(v)) setState(a, vsFollowThrough);
        break;
    case vsFollowThrough:
        if (--v.stateTimer <= 0) setState(a, vsRecover);
        break;
    case vsRecover:
        if (finished(v)) setState(a, gsReady);
        break;
    case vsHurt:
        // Set to 10, this lets nine frames pass and acts on the tenth.
        if (--v.hurtTimer > 0) break;
        if (v.damageExceeded) {
            leaveAfterHurt(a);
            return false;
        }
        restoreState(a);
        break;
    case vsDying: dyingFall(a, v); break;
    default: break;
    }
    return true;
}

bool stepRarevu(Actor* a, Rarevu& r) {
    switch (r.state) {
    case gsPuppet: idleAgain(r, gfx::animRarevuIdle); break;
    case gsReady:
        --r.stateTimer;
        idleAgain(r, gfx::animRarevuIdle);
        if (rotatedOut(a)) return false;
        // Checked before the timer, so a member standing on a pointing marker leaves without
        // waiting out its pause.
        if (r.velX == 0 && pointsAway(r.marker)) {
            setState(a, rsMarkerRun);
            break;
        }
        if (r.stateTimer > 0) break;
        decideRarevu(a, r);
        // decideRarevu() may have sent the member away, so the state tells whether it is still in
        // play.
        return r.state != gsOut;
    case rsApproach: approach(a, r); break;
    case rsMarkerRun: markerRun(a, r, kRarevu, rsAim); break;
    case rsAim:
        faceThePlayerOnEntry(a, r);
        idleAgain(r, gfx::animRarevuAimHold);
        if (--r.stateTimer <= 0) setState(a, rsBoomerangOut);
        break;
    case rsBoomerangOut: boomerangOut(a, r); break;
    case rsCatch:
        if (--r.stateTimer <= 0) setState(a, gsReady);
        break;
    case rsHurt:
        if (--r.hurtTimer > 0) break;
        if (r.damageExceeded) {
            leaveAfterHurt(a);
            return false;
        }
        // Set directly instead of through setState(), so the entry steps do not run again: back in
        // rsBoomerangOut it waits on, with its old countdown, and throws no second boomerang.
        // `entered` is still set from the hurt, so aiming and approaching face the player anew.
        r.state = r.savedState;
        break;
    case rsDying: dyingFall(a, r); break;
    default: break;
    }
    return true;
}

bool stepRiveze(Actor* a, Riveze& z) {
    switch (z.state) {
    case gsPuppet: idleAgain(z, gfx::animRivezeIdle); break;
    case gsReady:
        --z.stateTimer;
        idleAgain(z, gfx::animRivezeIdle);
        if (rotatedOut(a)) return false;
        if (z.velX == 0 && pointsAway(z.marker)) {
            setState(a, zsMarkerRun);
            break;
        }
        if (z.stateTimer > 0) break;
        // Also tested here, because a member can be back in the ready state with the damage limit
        // passed.
        if (z.damageExceeded) {
            leaveAfterHurt(a);
            return false;
        }
        setState(a, zsAim);
        break;
    case zsMarkerRun: markerRun(a, z, kRiveze, zsAim); break;
    case zsAim:
        // Tested on each frame of the aim and before facing the player, so no knife is thrown from
        // a pointing marker.
        if (pointsAway(z.marker)) {
            setState(a, zsMarkerRun);
            break;
        }
        faceThePlayerOnEntry(a, z);
        idleAgain(z, gfx::animRivezeAimHold);
        if (--z.stateTimer <= 0) setState(a, zsThrow);
        break;
    case zsThrow:
        idleAgain(z, gfx::animRivezeThrowHold);
        if (--z.stateTimer <= 0) afterVolley(a, z);
        break;
    case zsHurt:
        if (--z.stateTimer > 0) break;
        if (z.damageExceeded) {
            leaveAfterHurt(a);
            return false;
        }
        setState(a, gsReady);
        break;
    case zsDying: dyingFall(a, z); break;
    default: break;
    }
    return true;
}

}  // namespace actors::huntdowngang::detail
