// The three council members: a head and a trailing body, moved through their
// actions by the fight's coordinator.
#include <algorithm>

#include "actors/council/council.h"
#include "actors/hyperbeam.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::council {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace player = systems::player;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace debris = systems::debris;
namespace figure = actors::councilfigure;

constexpr uint16_t kIdle = gfx::animCouncilIdle, kDash = gfx::animCouncilDash, kStunned = gfx::animCouncilStunned,
                   kTurn = gfx::animCouncilTurn, kHurtA = gfx::animCouncilHurtA, kHurtB = gfx::animCouncilHurtB,
                   kWindUp = gfx::animCouncilWindUp, kDying = gfx::animCouncilDying, kGather = gfx::animCouncilGather,
                   kAim = gfx::animCouncilAim, kFire = gfx::animCouncilFire;
constexpr uint16_t kSfxDash = 125, kSfxWindUp = 126, kSfxStunned = 127, kSfxHurt = 26;
constexpr uint32_t kCreateFlags = actorsys::afShootable | actorsys::afSlashable | actorsys::afNeverDespawn;
// setAction swaps this set with kShownSet: hiding adds this one and clears the other, showing does
// the reverse, so a hidden member is neither drawn nor open to shots.
constexpr uint32_t kHiddenSet = actorsys::afNoDraw | actorsys::afNotObstacle;
constexpr uint32_t kShownSet = actorsys::afShootable | actorsys::afSlashable;
constexpr int32_t kW = 44, kH = 36;
constexpr int32_t kMaxSpeed = 1280;
// 7 px per frame at full speed, gaining 0.75 px each frame: a dash from rest has 9 * 192 = 1728 in
// its ninth frame and is capped at 1792 in the tenth.
constexpr int32_t kDashSpeed = 1792, kDashAccel = 192;
constexpr int32_t kCentreLine = 256 * 256;
constexpr int8_t kHurtFrames = 19;
constexpr uint8_t kTaken = 0, kDeflected = 4;
constexpr int32_t kBeamFrames = 20;

CouncilMember& of(Actor* a) { return actorsys::dataOf<CouncilMember>(a); }
int px(int32_t v) { return v * 256; }
// Steps toward the target without passing it: 1700 toward 1792 by 192 gives 1792.
int32_t toward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}
int32_t damp(int32_t v) { return (v * 240) >> 8; }
int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
uint16_t playing(const CouncilMember& m) { return prop::animId(m.anim); }
void play(CouncilMember& m, uint16_t id) { prop::startAnim(m.anim, id); }
void rumble(const CouncilMember& m, int32_t strength, int32_t decay, int64_t hold) {
    rumbler::setIndexRumble(m.rumble, strength, decay, hold, 0);
}
bool inTurnStart(const CouncilMember& m) { return playing(m) == kTurn && m.anim.frame < 2; }
// The turn's first two frames are done with at once: the flip the third would make.
void finishTurnStart(CouncilMember& m) {
    // Has to run before the turn animation is replaced. facingLeft reads the flip together with
    // the turn, so dropping the turn early without the flip would swing the member back to its old
    // side.
    if (!inTurnStart(m)) return;
    figure::setFlip(m.figure, !figure::flipped(m.figure));
}

void removeDaze(const CouncilMember& m) { systems::dazefx::destroy(&state.dazes[m.index]); }

// Near-side x: the member stays on its own side of the player.
int32_t nearSideX(Actor* a) { return facingRight(a) ? px(166) : px(346); }
Vec2f approachPoint(Actor* a) { return {nearSideX(a), player::state.body.y + player::state.body.h * 128}; }
void approach(Actor* a, int32_t step) {
    const Vec2f p = approachPoint(a);
    // Two movements add up: approachLinear shifts the body now, guideTowards changes the velocity
    // that update applies later in the frame.
    approachLinear(a, p, step);
    guideTowards(a, p, 230, 243);
}

int64_t livingMembers() {
    int64_t n = 0;
    for (Actor* o = actorsys::firstActor(); o; o = actorsys::nextActor(o))
        if (o->impl == &CouncilMemberImpl && !isDead(o)) ++n;
    return n;
}

// Rounds up, so the bar reads 0 only when health is 0: 84 gives 14, and 1 still gives 1.
void setBar(const CouncilMember& m) { systems::bosshealthbar::setValue((m.health + 5) / 6, m.index); }

// ---- the start of each action

void startAction(Actor* a, CouncilMember& m, uint8_t action) {
    switch (action) {
        case caIdle:
        case caOrbit:
        case caApproach:
            drune::anims::change(m.anim, zudoAnimData[kIdle]);
            break;
        case caEnter: m.timer = 100; break;
        case caWindUp:
            rumble(m, 128, 12, 10);
            m.timer = 35;
            play(m, kWindUp);
            drune::audio::playSound(kSfxWindUp);
            break;
        case caDash:
            m.timer = 60;
            play(m, kDash);
            drune::audio::playSound(kSfxDash);
            break;
        case caLeave: {
            m.timer = 60;
            m.vel = {};
            const int32_t cx = centreOf(a).x;
            // It leaves by the nearer side: a centre at 200 px goes left, one at 300 px goes
            // right, and exactly 256 keeps the present facing. If it has to turn, the dash
            // animation follows the turn.
            const bool wantLeft = cx < kCentreLine ? true : cx > kCentreLine ? false : facingLeft(a);
            if (wantLeft != facingLeft(a)) doTurn(a, kDash);
            else play(m, kDash);
            break;
        }
        case caStunned:
            rumble(m, 128, 12, 20);
            m.timer = 100;
            play(m, kStunned);
            // The old star has to go before its slot is overwritten; setAction leaves that to this
            // case when the action is caStunned.
            removeDaze(m);
            state.dazes[m.index] = systems::dazefx::create();
            positionDaze(a);
            drune::audio::playSound(kSfxStunned);
            break;
        case caDying: {
            rumble(m, 179, 12, 40);
            play(m, kDying);
            m.timer = 0;
            // A weight of 30 rises to 94 and one of 100 stops at 128; a weight already higher from
            // hits drops to 128.
            m.cameraWeight = static_cast<int16_t>(std::min(m.cameraWeight + 64, 128));
            m.flags &= ~mfOrbiting;
            // The exit lies behind the member: one facing left drifts out on the right, at the
            // height where it died.
            m.target = {facingLeft(a) ? px(566) : px(-54), centreOf(a).y};
            break;
        }
        case caFlyIn:
            play(m, kIdle);
            m.timer = 110;
            break;
        case caGather:
            m.timer = 0;
            play(m, kGather);
            m.count = 0;
            break;
        case caAim:
            rumble(m, 179, 12, 10);
            play(m, kAim);
            m.timer = 60;
            break;
        case caFire: {
            play(m, kFire);
            m.timer = 30;
            // An old beam is asked to end before its reference is replaced, or the member would
            // lose track of it.
            if (Actor* old = m.beam.get()) actors::hyperbeam::requestDestroy(old);
            m.beam = ActorRef(actors::hyperbeam::fireHyperbeam(getBeamPos(a), facingLeft(a) ? 4 : 0, true, kBeamFrames));
            break;
        }
        case caRecover:
            play(m, kIdle);
            m.timer = 30;
            break;
        default: break;
    }
}

// ---- each frame of an action

// A member hurt only counts the flash down; then its animation comes back.
void stepHurt(Actor* a, CouncilMember& m) {
    // update still adds the velocity during a flash, so these actions are stopped here; in the
    // others the member keeps drifting.
    if (m.action == caWindUp || m.action == caDash || m.action == caFire || m.action == caRecover) m.vel = {};
    if (--m.hurtFlash > 0) return;
    m.hurtFlash = 0;
    switch (m.action) {
        case caIdle:
        case caApproach:
        case caEnter:
        case caLeave:
        case caRecover: play(m, kIdle); break;
        case caWindUp: play(m, kWindUp); break;
        case caDash:
        case caFire: play(m, kDash); break;
        case caStunned: play(m, kStunned); break;
        case caFlyIn:
        case caAim: play(m, kAim); break;
        case caOrbit:
            // A hit in orbit does not lead back to the orbit place: the member leaves. A hit while
            // gathering ends the same way, so no beam follows.
            m.flags &= ~mfOrbiting;
            setAction(a, caLeave);
            break;
        case caGather: setAction(a, caLeave); break;
        default: break;
    }
}

// Two dashing members that meet both reel back stunned, sparks flying.
void clash(Actor* a, CouncilMember& m) {
    // Inset by 5 px on each side, 44 by 36 becomes 34 by 26, so a slight graze is no clash.
    drune::types::Body inner = a->body;
    inner.x += px(5);
    inner.y += px(5);
    inner.w -= 10;
    inner.h -= 10;
    for (Actor* o = actorsys::firstActor(); o; o = actorsys::nextActor(o)) {
        if (o == a || o->impl != &CouncilMemberImpl || isDead(o)) continue;
        CouncilMember& other = of(o);
        if (other.action != caDash || !prop::overlaps(inner, o->body)) continue;
        const int32_t frontX = facingRight(a) ? a->body.x + a->body.w * 256 : a->body.x;
        const int32_t vx = m.vel.x;
        const int32_t ys[2] = {centreOf(a).y, centreOf(o).y};
        // At this member's height the sparks fly back against its motion, at the other's height
        // along it. The three sparks take full, 3/4 and half speed: 1792, 1344 and 896 in a full
        // dash.
        const int32_t dirs[2] = {-vx, vx};
        for (int k = 0; k < 2; ++k) {
            const Vec2f at = {frontX, ys[k]};
            const int32_t v = dirs[k];
            debris::createSparkDebris(at, {v, korri::utils::randomBelow(78) - 486});
            debris::createSparkDebris(at, {(v * 192) >> 8, korri::utils::randomBelow(129) - 640});
            debris::createSparkDebris(at, {(v * 128) >> 8, korri::utils::randomBelow(129) - 384});
        }
        // 2 px per frame back the way it came, and the opposite for the other member. Since both
        // are out of caDash afterwards, the other's own update does not find the same clash again.
        const int32_t bounce = -sign(vx) * 512;
        m.vel.x = bounce;
        setAction(a, caStunned);
        other.vel.x = -bounce;
        setAction(o, caStunned);
        return;
    }
}

bool leftTheScreen(Actor* a) {
    // Only the side the member faces counts: its whole body must be 64 px past that edge of the
    // 320 px wide view.
    const int32_t left = camera::cameraOffset.x;
    const int32_t bodyLeft = a->body.x >> 8, bodyRight = bodyLeft + a->body.w;
    return facingLeft(a) ? bodyRight <= left - 64 : bodyLeft >= left + 320 + 64;
}

void stepDash(Actor* a, CouncilMember& m) {
    m.vel.y = 0;
    m.vel.x = toward(m.vel.x, facingLeft(a) ? -kDashSpeed : kDashSpeed, kDashAccel);
    --m.timer;
    // Needs at least 60 frames; the timer then runs on below 0 until the member is far enough out.
    if (m.timer < 1 && !(m.flags & mfOrbiting) && leftTheScreen(a)) {
        setAction(a, caHidden);
        return;
    }
    clash(a, m);
}

void stepStunned(Actor* a, CouncilMember& m) {
    // Renewed on each stunned step, so touching the member hurts the player again only about 20
    // frames after the stun ends.
    m.contactCooldown = 20;
    m.vel.x = toward(m.vel.x, 0, 16);
    m.vel.y = toward(m.vel.y, 0, 16);
    systems::dazefx::DazeStar* daze = state.dazes[m.index];
    if (daze) positionDaze(a);
    // The star blinks from 59 down. stepAction does not get here during a hurt flash, so a hit
    // lengthens the stun by the frames of its flash.
    if (m.timer > 1) {
        --m.timer;
        if (daze && m.timer <= 59) daze->state = systems::dazefx::dsBlinking;
        return;
    }
    removeDaze(m);
    if (--m.timer <= 0) setAction(a, caLeave);
}

void explode(Actor* a, const CouncilMember& m) {
    const Vec2f c = centreOf(a);
    // Past frame 70 the blasts alternate: medium at 72 and 80, small at 76 and 84. Before that a
    // small one comes every 4 frames.
    if (m.timer > 70 && m.timer % 8 == 0) {
        debris::createMediumExplosion({c.x + px(korri::utils::randomBelow(61) - 30), c.y + px(korri::utils::randomBelow(51) - 20)});
    } else if (m.timer % 4 == 0) {
        debris::createSmallExplosion({c.x + px(korri::utils::randomBelow(81) - 40), c.y + px(korri::utils::randomBelow(61) - 25)});
    }
}

// The steering pulls less than the drag takes once the exit is about 49 px
// away, so a member never gets closer than that: within 64 px counts as
// there (the exit lies beyond the shaft's edge, out of sight by then).
constexpr int32_t kExitReach = 64 * 256;

bool reachedExit(Actor* a, const CouncilMember& m) {
    // The sign of the target tells the side: with 566 the member is out from 502 px on, with -54
    // from 10 px down.
    const int32_t x = centreOf(a).x, tx = m.target.x;
    if (tx > 0) return x >= tx - kExitReach;
    if (tx < 0) return x <= tx + kExitReach;
    return false;
}

void stepDying(Actor* a, CouncilMember& m) {
    guideTowards(a, m.target, 256, 243);
    m.vel.x = toward(m.vel.x, 0, 32);
    m.vel.y = toward(m.vel.y, 0, 32);
    vibrate(a);
    ++m.timer;
    explode(a, m);
    // The camera weight must also have fallen to 0, so the member is not hidden while the camera
    // still leans toward it.
    if (reachedExit(a, m) && m.cameraWeight == 0) setAction(a, caHidden);
}

// Fragments near the member's chest are taken; the others are drawn in.
void gather(Actor* a, CouncilMember& m) {
    const Vec2f c = centreOf(a);
    const Vec2f mouth = {c.x - px(2), c.y - px(2)};
    Actor* next = nullptr;
    for (Actor* f = actorsys::firstActor(); f; f = next) {
        // The next actor is fetched first because collectByCouncil destroys the current one.
        next = actorsys::nextActor(f);
        if (f->impl != &FallingFragmentImpl) continue;
        const Vec2f fc = centreOf(f);
        const int32_t dx = mouth.x - fc.x, dy = mouth.y - fc.y;
        const int64_t ex = dx >> 8, ey = dy >> 8;
        if (ex * ex + ey * ey < 400) {
            collectByCouncil(f);
            ++m.count;
            continue;
        }
        FallingFragment& ff = actorsys::dataOf<FallingFragment>(f);
        // Unlike the player's pull this has no distance limit: a fragment gains 1/128 of its
        // distance each frame, 200 when 100 px off. updateFragment then moves it and lets the pull
        // decay.
        ff.pullX += (2 * dx) >> 8;
        ff.pullY += (2 * dy) >> 8;
    }
    // Eight fragments make a charge; the flag keeps the effect from being created again as more
    // arrive.
    if (m.count > 7 && !(m.flags & mfCharged)) {
        m.flags |= mfCharged;
        createChargedEffect(c, a);
    }
}

void stepGather(Actor* a, CouncilMember& m) {
    rumble(m, 102, 12, 0);
    ++m.timer;
    if (m.timer < 100) {
        m.vel = {damp(m.vel.x), damp(m.vel.y)};
        gather(a, m);
        return;
    }
    // Frames 1 to 99 gather and frame 100 decides: without a charge the member falls back on a
    // plain dash.
    if (m.timer != 100) return;
    if (!(m.flags & mfCharged)) {
        setAction(a, caWindUp);
        return;
    }
    m.count = savedata::opts.difficulty == 0 ? 2 : 3;
    setAction(a, caAim);
}

void stepFire(Actor* a, CouncilMember& m) {
    m.vel.x = toward(m.vel.x, 0, 16);
    guideTowards(a, approachPoint(a), 230, 243);
    vibrate(a);
    if (--m.timer > 0) return;
    // With 2 shots, the first leaves 1 and leads back to aiming, the second leaves 0 and leads to
    // recovery. The charge flag is cleared on the way back to aiming, so the next gathering has to
    // earn it anew.
    if (--m.count <= 0) {
        setAction(a, caRecover);
        return;
    }
    m.flags &= ~mfCharged;
    setAction(a, caAim);
}

// Counts down; at 0 the next action.
void countDown(Actor* a, CouncilMember& m, uint8_t next) {
    if (--m.timer <= 0) setAction(a, next);
}

void stepAction(Actor* a, CouncilMember& m) {
    if (m.hurtFlash > 0) {
        stepHurt(a, m);
        return;
    }
    // The timed actions form two chains. The plain attack runs caEnter, caWindUp, caDash,
    // caHidden. The beam attack runs caFlyIn, caGather, then caAim and caFire once per shot, and
    // caRecover, which joins the first chain at caWindUp. caHidden and caIdle do nothing here.
    switch (m.action) {
        case caOrbit: {
            // Orbit sets the position outright and so overwrites the move bob has just made; the
            // spring is added back, with >> 4 turning its finer units into 24.8.
            const int32_t spring = state.verticalOffsets[m.index] >> 4;
            a->body.x = m.target.x - kW * 128;
            a->body.y = m.target.y - kH * 128 + spring;
            break;
        }
        case caApproach:
            approachLinear(a, m.target, 32);
            guideTowards(a, m.target, 230, 243);
            break;
        case caEnter:
            approach(a, 32);
            m.vel.x = damp(m.vel.x);
            countDown(a, m, caWindUp);
            break;
        case caWindUp:
            m.vel = {damp(m.vel.x), damp(m.vel.y)};
            countDown(a, m, caDash);
            break;
        case caDash: stepDash(a, m); break;
        // From rest, 60 frames of this cover about 390 px, more than the width of the view, so the
        // timer alone can decide when to hide.
        case caLeave:
            m.vel.y = 0;
            m.vel.x = toward(m.vel.x, facingLeft(a) ? -kDashSpeed : kDashSpeed, kDashAccel);
            countDown(a, m, caHidden);
            break;
        case caStunned: stepStunned(a, m); break;
        case caDying: stepDying(a, m); break;
        case caFlyIn:
            approach(a, 64);
            m.vel.x = damp(m.vel.x);
            countDown(a, m, caGather);
            break;
        case caGather: stepGather(a, m); break;
        case caAim:
            approach(a, 64);
            m.vel.x = damp(m.vel.x);
            countDown(a, m, caFire);
            break;
        case caFire: stepFire(a, m); break;
        case caRecover:
            m.vel = {damp(m.vel.x), damp(m.vel.y)};
            countDown(a, m, caWindUp);
            break;
        default: break;
    }
}

// ---- the rest of the update

void weighCamera(CouncilMember& m) {
    int32_t w = m.cameraWeight;
    // With every member dead, a flash takes the weight a quarter of the way to 384 per frame (128
    // to 192). Afterwards it loses 1/64, rounded so that even 1 falls to 0, which stepDying waits
    // for. While others live it climbs by 32 up to 192 early in a flash, then fades by 8.
    if (livingMembers() == 0) w += m.hurtFlash > 0 ? (384 - w) >> 2 : -w >> 6;
    else if (m.hurtFlash >= 8) w = std::min(w + 32, 192);
    else w = std::max(w - 8, 0);
    m.cameraWeight = static_cast<int16_t>(w);
}

void bob(Actor* a, const CouncilMember& m) {
    int32_t& off = state.verticalOffsets[m.index];
    int32_t& vel = state.verticalVels[m.index];
    const int32_t old = off;
    // A damped spring: the offset is pulled back by 1/512 of itself and 31/32 of the velocity is
    // kept. The body gets only the difference between the rounded old and new offsets, so rounding
    // errors do not build up.
    vel = ((((off * -8) >> 12) + vel) * 3968) >> 12;
    off += vel;
    a->body.y += (off >> 4) - (old >> 4);
}

void followBeam(Actor* a, CouncilMember& m) {
    Actor* beam = m.beam.get();
    if (!beam) return;
    // A finished beam is destroyed by its member here; until then it is held at the member's front
    // edge.
    if (actors::hyperbeam::beamState(beam) == actors::hyperbeam::bsFinished) {
        actorsys::destroyActor(beam);
        m.beam = {};
        return;
    }
    const Vec2f at = getBeamPos(a);
    beam->body.x = at.x;
    beam->body.y = at.y;
}

void animate(CouncilMember& m) {
    drune::anims::update(m.anim);
    if (playing(m) != kTurn) return;
    // The flip falls on the third frame, just as inTurnStart ends, so facingLeft gives the same
    // answer before and after it.
    if (drune::anims::startedEntry(m.anim, 2)) figure::setFlip(m.figure, !figure::flipped(m.figure));
    if (prop::animFinished(m.anim)) play(m, m.turnFollowUp);
}

void touchPlayer(Actor* a, CouncilMember& m) {
    if (!player::isAffectable()) return;
    const player::State& p = player::state;
    drune::types::Body pb = p.body;
    // The test uses the player's place one frame's move ahead, against a member's box cut from 44
    // by 36 to 36 by 24.
    pb.x += p.vel.x + p.knockbackVel.x;
    pb.y += p.vel.y + p.knockbackVel.y;
    drune::types::Body mb = a->body;
    mb.x += px(4);
    mb.w -= 8;
    mb.y += px(6);
    mb.h -= 12;
    if (!prop::overlapsExactly(pb, mb)) return;
    const Vec2f pc = {p.body.x + p.body.w * 128, p.body.y + p.body.h * 128};
    const Vec2f mc = centreOf(a);
    const int32_t dir = sign(int64_t{pc.x} - mc.x);
    if (m.contactCooldown == 0 && m.action != caHidden && m.action != caStunned && m.action != caDying &&
        player::isDamageable()) {
        player_hit({.kind = actorsys::hkHurts, .source = a, .damage = 1, .player = 0});
        // Thrown away from the member: 2 px per frame sideways, 3 px up when above it and down
        // otherwise.
        player::state.knockbackVel = {dir * 512, pc.y < mc.y ? -768 : 768};
        return;
    }
    // Contact that does no damage, as with a stunned member, only adds half a pixel per frame of
    // push on each axis, building up while they overlap.
    player::state.knockbackVel.x += dir * 128;
    player::state.knockbackVel.y += mc.y <= pc.y ? 128 : -128;
}

// ---- slots

const char* getName() { return "CouncilMember"; }

void create(Actor* a, uint32_t param) {
    CouncilMember& m = actorsys::startData<CouncilMember>(a);
    a->body.x -= px(22);
    a->body.y -= px(18);
    a->body.w = kW;
    a->body.h = kH;
    a->flags = kCreateFlags;
    // Parameters 0, 4 and 8 become 0, 1 and 2; the remainder keeps other values inside the
    // three-slot arrays.
    m.index = static_cast<uint8_t>(((param >> 2) & 7) % kMembers);
    m.timer = 50;
    m.health = councilMemberHealthMax();
    prop::startAnim(m.anim, kIdle);
    m.target = centreOf(a);
    m.figure = figure::figureWords(false);
    figure::take(m.figure, m.index);
    state.prevCenters[m.index] = m.target;
    state.verticalOffsets[m.index] = state.verticalVels[m.index] = 0;
    m.rumble = rumbler::createRumbleIndex(-1);
}

void destroy(Actor* a) {
    CouncilMember& m = of(a);
    figure::give(m.figure, m.index);
    removeDaze(m);
    if (Actor* beam = m.beam.get()) actors::hyperbeam::requestDestroy(beam);
    m.beam = {};
    rumbler::destroyRumbleIndex(m.rumble);
    m.rumble = rumbler::kNoRumbleIndex;
}

void suspend(Actor* a) {
    CouncilMember& m = of(a);
    // Only the figure's graphics are given up; the beam, the star and the rumble slot are kept,
    // unlike in destroy.
    figure::give(m.figure, m.index);
}

void resume(Actor* a) {
    CouncilMember& m = of(a);
    figure::take(m.figure, m.index);
    // draw copies pictures only when an animation frame starts, so without this the newly taken
    // tiles would lack the right picture until the next one.
    figure::copyPictures(m.figure, prop::graphicFrame(m.anim));
}

void update(Actor* a) {
    CouncilMember& m = of(a);
    weighCamera(m);
    bob(a, m);
    if (m.beamHitCooldown > 0) --m.beamHitCooldown;
    followBeam(a, m);
    stepAction(a, m);
    // Recorded after the action has placed the member but before its velocity is added, so the
    // trailing body drawn from it lags by one frame's velocity: 7 px in a full dash.
    state.prevCenters[m.index] = centreOf(a);
    a->body.x += m.vel.x;
    a->body.y += m.vel.y;
    animate(m);
    if (m.contactCooldown > 0) --m.contactCooldown;
    touchPlayer(a, m);
}

void draw(Actor* a) {
    CouncilMember& m = of(a);
    const uint16_t p = prop::graphicFrame(m.anim);
    if (drune::anims::frameStarts(m.anim)) figure::copyPictures(m.figure, p);
    const auto& cam = camera::cameraOffset;
    const figure::Offset o = figure::bodyOffset(p, figure::flipped(m.figure));
    const Vec2f trail = state.prevCenters[m.index];
    const int32_t bx = (trail.x >> 8) + o.dx - cam.x, by = (trail.y >> 8) + o.dy - cam.y - 34;
    if (m.figure.bodyTiles && bx >= -32 && bx <= 351 && by >= -64 && by <= 179)
        prop::putSprite(m.figure.body, bx - 32, by);
    const Vec2f c = centreOf(a);
    const int32_t hx = (c.x >> 8) - cam.x, hy = (c.y >> 8) - cam.y;
    if (m.figure.headTiles && hx >= -32 && hx <= 351 && hy >= -30 && hy <= 213)
        prop::putSprite(m.figure.head, hx - 32, hy - 34);
}

uint32_t hit(Actor* a, const actorsys::HitInfo* info) {
    CouncilMember& m = of(a);
    if (m.health < 1) return kTaken;
    int64_t damage;
    if (info->kind == actorsys::hkHyperBeam) {
        // A beam can touch a member for many frames; the cooldown lets it hurt at most once in 5.
        if (m.beamHitCooldown > 0) return kTaken;
        camera::shake(1280, 256);
        camera::hitStop(5);
        camera::bgFlash(25567, 1, 5, 8);
        m.beamHitCooldown = 5;
        m.hurtFlash = kHurtFrames;
        damage = (info->damage * 3) >> 1;
        rumble(m, 204, 25, 5);
    } else {
        if (m.action != caStunned) return kDeflected;
        // Clearing the cooldown lets a hyper beam count right after an ordinary shot.
        m.beamHitCooldown = 0;
        m.hurtFlash = kHurtFrames;
        damage = info->damage;
        rumble(m, 166, 25, 3);
    }
    // A hit that does no damage has already set the flash and rumble, but plays no sound and
    // leaves animation and health alone.
    if (damage < 1) return kTaken;
    drune::audio::playSound(static_cast<uint16_t>(kSfxHurt + korri::utils::randomBelow(3)));
    finishTurnStart(m);
    const uint16_t now = playing(m);
    // The two hurt animations alternate, so hits in a row stay visible; the first is picked at
    // random.
    play(m, now == kHurtB ? kHurtA : now == kHurtA ? kHurtB : korri::utils::randomBelow(2) ? kHurtB : kHurtA);
    m.health -= static_cast<int32_t>(damage);
    if (m.health <= 0) {
        m.health = 0;
        setAction(a, caDying);
    }
    setBar(m);
    return kTaken;
}

// The world has moved the body across the shaft's wrap; the trailing centre
// and the target go with it.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    CouncilMember& m = of(a);
    // The shift comes in whole pixels. Without it the trailing body would be drawn on the far side
    // of the wrap and the steering would pull back across the shaft.
    const int32_t fx = static_cast<int32_t>(dx * 256), fy = static_cast<int32_t>(dy * 256);
    state.prevCenters[m.index].x += fx;
    state.prevCenters[m.index].y += fy;
    m.target.x += fx;
    m.target.y += fy;
}

}  // namespace

constexpr ActorImpl CouncilMemberImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .wrap = wrap,
};

CouncilMember& memberOf(Actor* a) { return of(a); }

Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

int32_t councilMemberHealthMax() {
    if (systems::world::state.quickBossFights) return 6;
    return savedata::opts.difficulty == 0 ? 54 : 84;
}

void setAction(Actor* a, uint8_t action) {
    CouncilMember& m = of(a);
    // Dying is final: only the hide at its end gets through, so a later request to stun or leave
    // cannot bring the member back.
    if (m.action == caDying && action != caHidden) return;
    if (action == caHidden) {
        a->flags |= kHiddenSet;
        a->flags &= ~kShownSet;
    } else {
        a->flags &= ~kHiddenSet;
        a->flags |= kShownSet;
    }
    m.action = action;
    // hit starts the flash just before the switch to dying; keeping it makes stepHurt hold back
    // the dying steps until the flash is over.
    if (action != caDying) m.hurtFlash = 0;
    if (action != caStunned) removeDaze(m);
    startAction(a, m, action);
}

void doTurn(Actor* a, uint16_t followUp) {
    CouncilMember& m = of(a);
    // facingLeft reports the new side from this call on; the flip itself follows in animate.
    play(m, kTurn);
    m.turnFollowUp = followUp;
}

void setCenter(Actor* a, Vec2f c) {
    CouncilMember& m = of(a);
    a->body.x = c.x - a->body.w * 128;
    a->body.y = c.y - a->body.h * 128;
    state.verticalOffsets[m.index] = 0;
    state.verticalVels[m.index] = 0;
    m.vel = {};
}

Vec2f getBeamPos(Actor* a) {
    return {facingRight(a) ? a->body.x + a->body.w * 256 : a->body.x, a->body.y + a->body.h * 128};
}

void positionDaze(Actor* a) {
    systems::dazefx::DazeStar* d = state.dazes[of(a).index];
    if (!d) return;
    const Vec2f c = centreOf(a);
    d->x = (c.x >> 8) + (facingLeft(a) ? 4 : -3);
    d->y = (c.y >> 8) - 24;
}

void vibrate(Actor* a) {
    // The one-pixel kick is not undone, so the body wanders; the actions that call this also
    // steer, which draws it back.
    const int32_t step = korri::utils::randomBelow(2) ? 256 : -256;
    if (systems::world::state.globalTimer & 1) a->body.x += step;
    else a->body.y += step;
}

void approachLinear(Actor* a, Vec2f target, int32_t step) {
    const Vec2f c = centreOf(a);
    // Clamped on each axis, so the centre lands exactly: with a step of 32, an eighth of a pixel,
    // a remaining 10 moves just 10.
    a->body.x += std::clamp(target.x - c.x, -step, step);
    a->body.y += std::clamp(target.y - c.y, -step, step);
}

void guideTowards(Actor* a, Vec2f target, int32_t gain, int32_t damping) {
    CouncilMember& m = of(a);
    const Vec2f c = centreOf(a);
    // At 96 px and gain 230 this is 24576 / 384 = 64, then 64 * 230 >> 8 = 57. Within 1.5 px the
    // division gives 0 and the pull stops.
    const int32_t ax = (((target.x - c.x) / 384) * gain) >> 8;
    const int32_t ay = (((target.y - c.y) / 384) * gain) >> 8;
    // The sine repeats every 128 frames and turns part of the pull sideways, so the path weaves
    // instead of running straight. A damping of 243 sheds about 5% of the velocity per frame, and
    // each axis is capped at 5 px per frame.
    const int32_t s = sin_lut[(systems::world::state.globalTimer * 4) & 0x1FC] / 24;
    m.vel.x = std::clamp(ax - ((ay * s) >> 8) + ((m.vel.x * damping) >> 8), -kMaxSpeed, kMaxSpeed);
    m.vel.y = std::clamp(ay + ((ax * s) >> 8) + ((m.vel.y * damping) >> 8), -kMaxSpeed, kMaxSpeed);
}

bool isDead(Actor* a) { return of(a).health < 1; }

void setHflip(Actor* a, bool flipped) { figure::setFlip(of(a).figure, flipped); }

bool facingLeft(Actor* a) {
    const CouncilMember& m = of(a);
    // In the turn's first two frames the flip bit still holds the old side; inverting it there
    // gives the side being turned to.
    return figure::flipped(m.figure) != inTurnStart(m);
}

bool facingRight(Actor* a) { return !facingLeft(a); }

void spawnCouncilMembers() {
    const drune::types::Body& b = player::state.body;
    const Vec2f at = {b.x + b.w * 128, b.y + b.h * 128 + px(400)};
    for (uint32_t i = 0; i < kMembers; ++i) {
        Actor* a = actorsys::createImpl(&CouncilMemberImpl, at, i * 4);
        // A failed creation skips only this member. The list is filled without gaps, so a place in
        // it need not equal the member's index.
        if (!a) continue;
        setAction(a, caHidden);
        of(a).health = councilMemberHealthMax();
        CouncilBossFightSys* s = state.councilBossFightSys;
        if (s && s->memberCount < kMembers) state.members[s->memberCount++] = ActorRef(a);
    }
}

}  // namespace actors::council
