// What the submarine does: 44 action codes, some of which take no time and
// hand over at once to the next code of the attack pattern, chained into 17
// patterns; the choice of the next pattern by arena, health and the damage
// the pilot took during the last one.
#include <algorithm>

#include "actors/goonzbomb.h"
#include "actors/mamacuda/boss_internal.h"
#include "actors/npcs/goon.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/motion.h"
#include "systems/world.h"

namespace actors::mamacuda {

// Runs the boss as a small interpreter of code lists. runAction enters a code through start,
// actionStep works it once a frame, and when the step reports completion the body's completion
// moves `step` on and enters the next code. Codes that need no time pass straight on through the
// Chain value that start returns. `pattern` and `step` hold the place in the list while `action`
// holds what the boss is doing; the two can differ, as when a turn interrupts a chase. Steps
// mostly set velocities and leave the move to the body, except on an axis they flag as moved.
constexpr AttackPattern AttackPatterns[kPatternCount] = {
    {9, {2, 13, 23, 14, 26, 15, 16, 22, 2}},
    {12, {10, 23, 11, 13, 36, 23, 14, 26, 15, 16, 35, 22}},
    {15, {10, 23, 11, 13, 36, 38, 23, 38, 14, 26, 15, 16, 38, 35, 23}},
    {11, {21, 16, 23, 38, 14, 26, 15, 16, 38, 35, 23}},
    {18, {41, 25, 8, 24, 12, 27, 39, 28, 27, 39, 28, 42, 27, 39, 28, 43, 16, 2}},
    {18, {41, 24, 7, 25, 12, 27, 39, 28, 27, 39, 28, 42, 27, 39, 28, 43, 16, 2}},
    {17, {41, 8, 24, 12, 27, 39, 28, 27, 39, 28, 42, 27, 39, 28, 43, 16, 2}},
    {17, {41, 7, 25, 12, 27, 39, 28, 27, 39, 28, 42, 27, 39, 28, 43, 16, 2}},
    {4, {9, 29, 35, 2}},
    {6, {3, 32, 33, 12, 35, 2}},
    {10, {9, 31, 34, 4, 35, 32, 33, 12, 35, 2}},
    {5, {10, 23, 11, 13, 36}},
    {5, {10, 23, 11, 12, 36}},
    {18, {41, 7, 25, 12, 14, 20, 35, 17, 21, 18, 21, 16, 2, 10, 23, 11, 13, 36}},
    {18, {41, 8, 24, 12, 14, 20, 35, 17, 21, 18, 21, 16, 2, 10, 23, 11, 13, 36}},
    {13, {41, 7, 25, 12, 27, 21, 14, 17, 21, 18, 21, 16, 2}},
    {13, {41, 8, 24, 12, 27, 21, 14, 17, 21, 18, 21, 16, 2}},
};

// Code 38 compares with these, by combat style, using a strict test: exactly 18 lets the pattern
// run on. chooseNextPattern repeats 18 and 36 in its own tests, so change both together.
constexpr int16_t StoredDamageThreshold[2] = {18, 36};

namespace boss {

namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace world = systems::world;
namespace player = systems::player;
namespace goon = actors::npcs::goon;
using systems::player::approach;

// Fractions of 256 for guideTowards: about 0.9 of the pull is added and about 0.95 of the old
// velocity is kept each frame.
constexpr int32_t kGain = 230, kDamping = 243;
constexpr int32_t kDecay = 25;
constexpr int32_t kMaxSpeed = 1280;
constexpr int16_t kSfxJump = 95, kSfxSlam = 93, kSfxLand = 87, kSfxDrop = 91, kSfxTurn = 165;
constexpr int16_t kChaseTime = 80;
constexpr int32_t kGoonY = 872;
constexpr int32_t kGoonLeftX = 604, kGoonRightX = 964;

uint8_t style() { return state.mamacudaCombatStyle; }
const Bounds& arena() { return bounds[std::min<uint8_t>(style(), 1)]; }
int32_t arenaCx() { return (arena().left + arena().right) / 2; }
int32_t arenaCy() { return (arena().top + arena().bottom) / 2; }
// In 24.8, while the arena helpers above give whole pixels, so one side must be shifted or scaled
// before they meet. `w * 128` is half the width: 20 px gives 2560, which is 10 px.
int32_t playerCx() { return player::state.body.x + player::state.body.w * 128; }
int32_t playerCy() { return player::state.body.y + player::state.body.h * 128; }
// Gives 0 to 32767. Callers scale it as `rnd15() * (n + 1) >> 15`, which yields 0 to n inclusive:
// for n = 48 the largest draw gives 48.
int32_t rnd15() { return static_cast<int32_t>(korri::utils::prngStep() & 0x7FFF); }

const AttackPattern& patternOf(const Mamacuda& m) { return AttackPatterns[std::min<int>(m.pattern, kPatternCount - 1)]; }

MamacudaPilot* pilot(Mamacuda& m) {
    Actor* p = m.pilot.get();
    return p ? &pilotOf(p) : nullptr;
}

// Without a pilot this reads 0, so the choices that depend on damage fall to their undamaged
// branch.
int64_t storedDamage(Mamacuda& m) {
    const MamacudaPilot* p = pilot(m);
    return p ? p->storedDamage : 0;
}

void resetStoredDamage(Mamacuda& m) {
    if (MamacudaPilot* p = pilot(m)) p->storedDamage = 0;
}

void pilotRumble(Mamacuda& m, int32_t strength, int32_t decay, int64_t hold, int32_t floor) {
    if (MamacudaPilot* p = pilot(m)) rumbler::setRumble(p->rumble, strength, decay, hold, floor);
}

// A missing nose is skipped here and counts as done in noseDone, so a pattern doesn't stall on it.
void setNoseState(Mamacuda& m, uint8_t s) {
    if (Actor* n = noseOf(m)) setState(n, s);
}

void setTarget(Mamacuda& m, int32_t xPx, int32_t yPx) {
    m.targetX = xPx * kPx;
    m.targetY = yPx * kPx;
}

void decay(Mamacuda& m) {
    m.vx = approach(m.vx, 0, kDecay);
    m.vy = approach(m.vy, 0, kDecay);
}

// A player exactly level counts as faced only by a boss facing right; one facing left will turn on
// code 23.
bool facesPlayer(Actor* a, const Mamacuda& m) {
    return facesLeft(m) ? centreX(a) > playerCx() : centreX(a) <= playerCx();
}

// In front: on the side the boss faces (level with its centre counts as in
// front of a boss facing right).
bool playerInFront(Actor* a, const Mamacuda& m) {
    return facesLeft(m) ? playerCx() < centreX(a) : playerCx() >= centreX(a);
}

// Strict on both sides, so a level player is never behind and causes no turn during the chase.
bool playerBehind(Actor* a, const Mamacuda& m) {
    return facesLeft(m) ? playerCx() > centreX(a) : playerCx() < centreX(a);
}

// ---- starting a code

enum Chain : uint8_t {
    chStop,      // the code takes time
    chNext,      // on with the pattern's next code
    chAt,        // on with the pattern's code at `step` (already set)
    chFinished,  // the code handed over to another chain itself
};

// Does the one-off part of a code. runAction has already stored the code in `action`; cases that
// `break` set a target and fall to the end, where `action` becomes 1, while `step` still marks the
// code's place in the pattern.
Chain start(Actor* a, Mamacuda& m, uint8_t code) {
    const Bounds& b = arena();
    const int32_t cx = arenaCx(), cy = arenaCy();
    switch (code) {
    case 0:
        startBodyAnim(m, gfx::animSubmarineIdle);
        pilotIdle(a, m);
        return chStop;
    // Keeps the target as it stands, which lets moveTo set a free point before it runs this code.
    case 1: return chStop;
    case 2: setTarget(m, cx, cy); break;
    case 3: setTarget(m, centreX(a) >> 8, cy - 8); break;
    case 4: setTarget(m, cx, cy - 8); break;
    case 5: setTarget(m, b.left + 40, b.top - 32); break;
    case 6: setTarget(m, b.right - 40, b.top - 32); break;
    case 7: setTarget(m, b.left + 40, cy); break;
    case 8: setTarget(m, b.right - 40, cy); break;
    case 9:
        // The target lies 64 px above the arena, so the hull must pass through the ceiling. The
        // flag stays set until a jump, a ram or enableCollisions clears it.
        m.flags |= kNoCollisions;
        setTarget(m, centreX(a) >> 8, b.top - 64);
        break;
    case 10: setTarget(m, centreX(a) >> 8, cy - 10); break;
    case 11: setTarget(m, std::clamp(playerCx() >> 8, b.left + 30, b.right - 30), cy); break;
    case 12:
    case 13:
        m.flags |= kNoCollisions;
        m.vy = -768;
        m.actionTimer = 0;
        world::unstick(a->body, m.vx, -768);
        drune::audio::playSound(kSfxJump);
        return chStop;
    case 14: setNoseState(m, nsExtend); return chStop;
    case 15: setNoseState(m, nsSnapBack); return chStop;
    case 16: setNoseState(m, nsAttached); return chStop;
    case 17:
        if (Actor* n = noseOf(m)) {
            setState(n, nsRamOut);
            shake(n, 0, 0);
        }
        camera::shake(512, 51);
        return chStop;
    case 18: setNoseState(m, nsPullHome); return chStop;
    case 19:
        if (Actor* n = noseOf(m)) shake(n, 768, 51);
        return chStop;
    case 20:
        if (Actor* n = noseOf(m)) shake(n, 0, -25);
        return chStop;
    case 22: turn(a); return chStop;
    case 23:
        // turn changes `action` to 22, so the step then waits for the turn's animation. If no turn
        // is needed `action` stays 23, which completes on its next step.
        if (!facesPlayer(a, m)) turn(a);
        return chStop;
    case 24:
        if (!facesLeft(m)) turn(a);
        return chStop;
    case 25:
        if (facesLeft(m)) turn(a);
        return chStop;
    case 26:
        // Besides marking the charge, the flag makes the body advance its animations twice a
        // frame. ram clears it at the wall, and defeat clears it too.
        m.flags |= kRamming;
        m.actionTimer = 0;
        return chStop;
    case 27: setNoseState(m, nsClose); return chStop;
    case 29:
        // With the timer at 0 the first bomb falls on the first step, then one every 60 frames:
        // five bombs at steps 1, 61, 121, 181 and 241.
        m.count = 5;
        m.actionTimer = 0;
        return chStop;
    case 30:
        m.count = 8;
        m.actionTimer = 0;
        return chStop;
    case 31:
        m.count = 1;
        // Stays set until the step of code 33 clears it, so a pattern that uses 31 needs a 33
        // later on.
        goon::state.goonBlockPrevented = true;
        m.actionTimer = napalmWarningTime();
        return chStop;
    case 32:
        // Six or more stored damage skips the chase: the count of 0 makes the following code 33 go
        // on instead of looping back.
        if (storedDamage(m) < 6) {
            m.count = 1;
            m.actionTimer = kChaseTime;
            return chStop;
        }
        resetStoredDamage(m);
        m.count = 0;
        return chNext;
    case 33:
        // A turn during the chase completes with `step` still on 32, so completion arrives here.
        // Stepping back and setting `action` by hand resumes the chase without the entry test of
        // code 32, and restarts the bomb timer at 80. A count of 0 lets the pattern go on.
        if (m.count >= 1 && m.health >= 1) {
            --m.step;
            m.action = 32;
            m.actionTimer = kChaseTime;
        }
        return chStop;
    case 34: m.actionTimer = 60; return chStop;
    case 35: m.actionTimer = 30; return chStop;
    case 36: m.actionTimer = 15; return chStop;
    case 38:
        if (storedDamage(m) > StoredDamageThreshold[std::min<uint8_t>(style(), 1)]) {
            // This re-enters runAction and sets a new pattern, step and action, so the outer call
            // must return without touching them. No pattern opens with 38, so the nesting ends at
            // once.
            chooseNextPattern(a);
            return chFinished;
        }
        return chNext;
    case 39:
        if (playerInFront(a, m)) return chNext;
        // The player has slipped out of the nose's reach side: pattern 3 first waits for the nose,
        // attaches it and turns to him.
        m.pattern = 3;
        m.step = 0;
        return chAt;
    case 40: drune::audio::playJingle(drune::audio::bgmMamacudaLaugh, 1); return chStop;
    case 41: drune::audio::playJingle(drune::audio::bgmMamacudaLaugh2, 1); return chStop;
    case 42:
        // On difficulty 0 the last close-and-charge round is left out. In pattern 4, code 42 is at
        // step 11 and 43 at step 15, so `step` becomes 16 and the nose is attached next. Without a
        // 43 ahead the pattern just runs on.
        if (savedata::opts.difficulty == 0) {
            const AttackPattern& p = patternOf(m);
            for (int k = m.step + 1; k < p.length; ++k) {
                if (p.codes[k] == 43) {
                    m.step = static_cast<int8_t>(k + 1);
                    return chAt;
                }
            }
        }
        return chNext;
    case 43: return chNext;
    default: return chStop;  // 21, 28, 37 and unknown codes start with nothing
    }
    // The move codes: a target, then action 1.
    m.action = 1;
    return chStop;
}

// ---- the per-frame steps

// Within 25 pixels of the target the velocity is pulled straight in; true
// within 3 (unless the player is dead).
bool pullIn(Actor* a, Mamacuda& m) {
    // Works on squared whole pixels to avoid a root: 2 px off on both axes gives 8 and counts as
    // arrived, 3 px off on one axis gives 9 and doesn't.
    const int32_t dx = m.targetX - centreX(a), dy = m.targetY - centreY(a);
    const int64_t dxp = dx >> 8, dyp = dy >> 8, q = dxp * dxp + dyp * dyp;
    if (q < 625) {
        // Adds 4 per pixel of distance, then keeps 7/8. At rest and 10 px away: 40, then 35. This
        // brakes the swing that the guiding pull alone would leave.
        m.vx = (m.vx + (dx * 4 >> 8)) * 224 >> 8;
        m.vy = (m.vy + (dy * 4 >> 8)) * 224 >> 8;
    }
    return q < 9 && player::state.mode != player::pmDead;
}

void moving(Actor* a, Mamacuda& m, Step& s) {
    guideTowards(a, {m.targetX, m.targetY}, kGain, kDamping);
    if (pullIn(a, m)) s.completed = true;
}

void landing(Actor* a, Mamacuda& m, Step& s) {
    camera::shake(768, 25);
    createMamacudaDust(a, 2);
    // A small hop off the floor. It also takes the speed below the crush test in contact, so the
    // landing frame itself no longer flattens the player.
    m.vy = -256;
    const int32_t w = a->body.w, h = a->body.h;
    for (int i = 0; i < 5; ++i) {
        // For a hull 48 px wide this gives -24 to 24, used both as the spark's place and, times
        // 51, as its sideways speed, so sparks fan outwards.
        const int32_t o = (rnd15() * (w + 1) >> 15) - w / 2;
        const int32_t r2 = rnd15();
        systems::debris::createSparkDebris({centreX(a) + o * kPx, bottomOf(a)}, {o * 51, ((r2 * (h + 1) >> 15) - h / 2) * 51 - 768});
    }
    drune::audio::playSound(kSfxLand);
    pilotRumble(m, 204, 25, 7, 0);
    s.completed = true;
}

void jump(Actor* a, Mamacuda& m, Step& s) {
    // Collisions come back once the top of the body is below the arena's top. A jump begun inside
    // the arena regains them on its first step; one from above the roof falls through it first.
    if ((a->body.y >> 8) > arena().top) m.flags &= ~kNoCollisions;
    if (m.action == 13) {
        ++m.actionTimer;
        const int16_t t = m.actionTimer;
        // Code 13 gets a second thrust at 15. The 76 of gravity below is added in the same frame,
        // so it leaves that frame at -948.
        if (t == 15) {
            drune::audio::playSound(kSfxJump, 1109);
            m.vy = -1024;
        }
        if (style() == 0) {
            if (t == 30) drune::audio::playSound(kSfxJump, 1194);
            // Lift of 128 against gravity of 76 gains 52 upwards a frame: from 192 at frame 30 to
            // -796 at frame 49. rising in the body uses the matching frame limits, so change them
            // together.
            if (t >= 31 && t <= 49) m.vy = approach(m.vy, -1024, 128);
        }
        if (t == 49) drune::audio::playSound(kSfxSlam);
    }
    m.vx = approach(m.vx, 0, kDecay);
    m.vy = approach(m.vy, 1536, 76);
    // The vertical move is made here because landing needs its result; the sideways move is left
    // to the body.
    s.movedY = true;
    if (m.flags & kNoCollisions) {
        a->body.y += m.vy;
        return;
    }
    const bool met = world::moveY(a->body, m.vy, world::cfSolid) & world::cfSolid;
    // The speed test keeps a bump against the ceiling on the way up from counting as a landing.
    if (m.vy >= 1 && met) landing(a, m, s);
}

void ram(Actor* a, Mamacuda& m, Step& s) {
    ++m.actionTimer;
    m.flags &= ~kNoCollisions;
    if (m.actionTimer == 1) drune::audio::playSound(kSfxJump);
    if (m.actionTimer == 15) drune::audio::playSound(kSfxSlam);
    // Backs off for 14 frames, then pushes forward. From rest the speed reaches -350, is back at 0
    // on frame 28 and turns into a charge on frame 29.
    const int32_t dir = m.actionTimer <= 14 ? -1 : 1;
    const int32_t facing = facesLeft(m) ? -1 : 1;
    m.vx = approach(m.vx, dir * facing * kMaxSpeed, kDecay);
    bool charging = false;
    Actor* n = noseOf(m);
    if (m.vx != 0) {
        // Charging means moving the way the boss faces, not merely being past frame 14. The nose
        // is dangerous only then, and the sparks and the wall hit depend on it too.
        charging = (m.vx > 0) == (facing > 0);
        if (n) mamacuda::noseOf(n).dangerous = charging;
        if (charging) {
            // A steady downward push keeps the hull on the floor, and contact with that floor is
            // what throws the sparks.
            m.vy = approach(m.vy, 256, kDecay);
            s.movedY = true;
            const bool met = world::moveY(a->body, m.vy, world::cfSolid) & world::cfSolid;
            if (met && world::state.globalTimer % 2 == 0) {
                camera::shake(384, 64);
                const int32_t x = a->body.x + (rnd15() * (a->body.w + 1) >> 15) * kPx;
                const int32_t vx = -facing * (rnd15() * 4 >> 15) * kPx;
                const int32_t vy = ((rnd15() * 5 >> 15) - 1) * kPx;
                systems::debris::createSparkDebris({x, bottomOf(a)}, {vx, vy});
                pilotRumble(m, 115, 25, 0, 0);
            }
        }
    } else if (n) {
        mamacuda::noseOf(n).dangerous = false;
    }
    s.movedX = true;
    const bool blocked = world::moveX(a->body, m.vx, world::cfSolid) & world::cfSolid;
    // A wall met while backing off doesn't end the ram; one met while charging does.
    if (blocked && charging) {
        m.flags &= ~kRamming;
        m.vx = -256;
        camera::shake(768, 25);
        drune::audio::playSound(kSfxLand);
        pilotRumble(m, 204, 25, 7, 0);
        s.completed = true;
    }
}

void bombing(Mamacuda& m, Step& s) {
    // The timer equals the warning time only on the first step of code 31, so the warnings are
    // raised once, before the countdown starts.
    if (m.actionTimer == napalmWarningTime()) {
        goonzbomb_showGroundFlameWarnings();
        if (savedata::opts.difficulty == 0) goonzbomb_setGroundFlameWarningsTimer(270);
    }
    if (--m.actionTimer > 0) return;
    if (m.action == 31) spawnStaticBomb(arenaCx() * kPx, true, 72);
    else spawnHomingBomb(false, 60);
    m.actionTimer = m.action == 29 ? 60 : 36;
    --m.count;
    if (m.count < 1) s.completed = true;
}

bool walkingBombAbout() {
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o->impl != &goon::GoonImpl) continue;
        const uint8_t mode = goon::of(o).mode;
        if (mode == goon::gmWalkingBomb || mode == goon::gmFuse) return true;
    }
    return false;
}

void sendWalkingBomb(Mamacuda& m) {
    if (walkingBombAbout()) return;
    const bool left = m.flags & kGoonSide;
    // The side flips before the goon is made, so a full pool uses up that side's turn.
    m.flags ^= kGoonSide;
    const Vec2f at = {(left ? kGoonLeftX : kGoonRightX) * kPx, kGoonY * kPx};
    Actor* g = systems::actors::createImpl(&goon::GoonImpl, at, left ? 0 : 1);
    if (!g) return;  // the pool is full: no goon this round
    // The point is meant as the goon's centre, and its size is known only once it exists.
    g->body.x = at.x - g->body.w * 128;
    g->body.y = at.y - g->body.h * 128;
    systems::debris::createSmallPuff(at);
    goon::setMode(g, goon::gmWalkingBomb);
}

// Sweeps towards the side the boss faces, dropping bombs and turning at the ends. It sets only
// targetX; the height comes from the move code that ran earlier in the pattern.
void chase(Actor* a, Mamacuda& m, Step& s) {
    const Bounds& b = arena();
    const int32_t cx = arenaCx();
    int32_t aimA = b.left + 40, aimB = b.right - 40;
    bool wantTurn = false;
    int32_t aim;
    const auto& pb = player::state.body;
    // With the player wholly above mid-height, the stop on his side moves in from 40 to 85 px off
    // the wall, and the boss turns once it is 30 px past the centre.
    if (pb.y + pb.h * kPx < arenaCy() * kPx) {
        if ((playerCx() >> 8) < cx) aimA = b.left + 85;
        else aimB = b.right - 85;
        aim = facesLeft(m) ? aimA : aimB;
        wantTurn = facesLeft(m) ? (centreX(a) >> 8) < cx - 30 : (centreX(a) >> 8) > cx + 30;
    } else {
        aim = facesLeft(m) ? aimA : aimB;
    }
    m.targetX = aim * kPx;
    // The bomb drops below never take the count under 1, so it is the pilot's stored damage,
    // handled in damageIntake, that ends the chase by setting 0.
    if (m.count <= 0) {
        s.completed = true;
        return;
    }
    guideTowards(a, {m.targetX, m.targetY}, kGain, kDamping);
    m.vx = m.vx * 240 >> 8;
    m.vy = m.vy * 240 >> 8;
    if (m.vy > 0) m.vy -= 16;
    if (pullIn(a, m)) wantTurn = true;
    --m.actionTimer;
    if (m.actionTimer == 40) sendWalkingBomb(m);
    if (m.actionTimer < 1) {
        m.actionTimer = kChaseTime;
        drune::audio::playSound(kSfxDrop);
        goonzbomb_drop({centreX(a), centreY(a) + 12 * kPx}, {m.vx, 128}, goonzbomb::bombParam(false, 20));
        // Stops at 1 on purpose: reaching 0 would end the chase.
        if (m.count > 1) --m.count;
        if (playerBehind(a, m)) wantTurn = true;
    }
    // Replaces `action` with 22 but leaves `step` on code 32; code 33 brings the chase back after
    // the turn.
    if (wantTurn) runAction(a, 22);
}

}  // namespace

// One frame of the current action. While the boss is hurt a reported completion is ignored by the
// body, so a step has to be able to report it again later.
Step actionStep(Actor* a, Mamacuda& m) {
    Step s;
    switch (m.action) {
    case 0: decay(m); break;
    case 1: moving(a, m, s); break;
    case 12:
    case 13: jump(a, m, s); break;
    case 14:
    case 15:
    case 16:
    case 21:
        decay(m);
        s.completed = noseDone(m);
        break;
    case 17:
    case 18:
    case 19:
    case 20:
        decay(m);
        s.completed = true;
        break;
    case 22:
        decay(m);
        // The hurt animation replaces the turn's, so the turn can't finish until the body has
        // restored it. The facing changes only here, at the end of the turn.
        if (m.state != bsHurt && bodyAnim(m) == gfx::animSubmarineTurn && drune::anims::ended(m.anim)) {
            setHflip(a, !facesLeft(m));
            s.completed = true;
        }
        break;
    case 23:
    case 24:
    case 25:
    case 40:
    case 41: s.completed = true; break;
    case 26: ram(a, m, s); break;
    case 27:
        decay(m);
        if (noseDone(m)) {
            setNoseState(m, nsCharge);
            s.completed = true;
        }
        break;
    case 28:
        m.vx = approach(m.vx, 0, kDecay);
        // Follows the player's height at 12/256 of the gap: 20 px off gives 240, just under 1 px a
        // frame.
        m.vy = (playerCy() - centreY(a)) * 12 >> 8;
        s.completed = noseDone(m);
        break;
    case 29:
    case 30:
    case 31: bombing(m, s); break;
    case 32: chase(a, m, s); break;
    case 33:
        goon::state.goonBlockPrevented = false;
        s.completed = true;
        break;
    case 34:
    case 35:
    case 36:
        decay(m);
        // The test is `<= 0`, so a wait that runs out while the boss is hurt still completes
        // afterwards.
        if (--m.actionTimer <= 0) s.completed = true;
        break;
    default: break;  // 37 and unknown codes wait for a script
    }
    return s;
}

}  // namespace boss

using namespace boss;

void runAction(Actor* a, uint8_t code) {
    Mamacuda& m = bossOf(a);
    // A pattern holds at most 18 codes, so a chain is never longer.
    for (int guard = 0; guard < 64; ++guard) {
        m.action = code;
        if (actionObserver) actionObserver(a, code);
        const Chain c = start(a, m, code);
        if (c == chFinished) return;
        if (c == chStop) {
            // Drops a finished or abandoned turn picture when another action starts; a new turn
            // keeps its own.
            if (m.action != 22 && bodyAnim(m) == gfx::animSubmarineTurn) {
                startBodyAnim(m, gfx::animSubmarineIdle);
                pilotIdle(a, m);
            }
            return;
        }
        if (c == chNext) ++m.step;
        const AttackPattern& p = patternOf(m);
        if (m.step < 0 || m.step >= p.length) {
            // A script's lone code past the end of a pattern: the boss idles.
            code = 0;
            continue;
        }
        code = p.codes[m.step];
    }
}

void setPattern(Actor* a, uint8_t pattern) {
    Mamacuda& m = bossOf(a);
    m.pattern = std::min<uint8_t>(pattern, kPatternCount - 1);
    m.step = 0;
    runAction(a, AttackPatterns[m.pattern].codes[0]);
}

void chooseNextPattern(Actor* a) {
    Mamacuda& m = bossOf(a);
    const int32_t half = MamacudaHealth(static_cast<int8_t>(style())) / 2;
    // Half of the full health, even in a quick fight: starting with 6 there is already low.
    const bool low = m.health < half;
    const int32_t cx = arenaCx() * kPx;
    uint8_t next = 0;
    switch (style()) {
    case 0:
        if (low) {
            next = m.pattern == 1 ? (playerCx() > cx ? 13 : 14) : 1;
        }
        else if (storedDamage(m) > 18) {
            next = 8;
            resetStoredDamage(m);
        } else {
            next = m.pattern == 1 ? 11 : 1;
        }
        break;
    case 1:
        // The flag makes pattern 10 run once, the first time a choice is made below half health.
        if (low && !(m.flags & kHalfHealthRun)) {
            next = 10;
            m.flags |= kHalfHealthRun;
            resetStoredDamage(m);
        } else if (low && m.pattern >= 4 && m.pattern <= 7) {
            next = 2;
        } else if (low && centreX(a) > playerCx()) {
            // Patterns 6 and 4 both end up at the right wall facing left. 4 first turns right for
            // the crossing, which 6 skips as the boss is already well to the right. 7 and 5 mirror
            // this on the left.
            next = centreX(a) > cx + 80 * kPx ? 6 : 4;
        } else if (low) {
            next = centreX(a) < cx - 80 * kPx ? 7 : 5;
        } else if (storedDamage(m) > 36) {
            next = 9;
            resetStoredDamage(m);
        } else {
            next = m.pattern == 11 ? (centreX(a) > playerCx() ? 16 : 15) : 11;
        }
        break;
    default: break;
    }
    setPattern(a, next);
}

void guideTowards(Actor* a, Vec2f target, int32_t gain, int32_t damping) {
    Mamacuda& m = bossOf(a);
    const int32_t dx = target.x - centreX(a), dy = target.y - centreY(a);
    // At 100 px the gap is 25600: divided by 384 gives 66, times 230/256 gives 59 added a frame.
    const int32_t ax = (dx / 384 * gain) >> 8, ay = (dy / 384 * gain) >> 8;
    const int32_t s = sin_lut[(world::state.globalTimer * 4) & 0x1FC] / 64;
    m.vx = std::clamp((m.vx * damping >> 8) + ax, -kMaxSpeed, kMaxSpeed);
    // The sway repeats every 128 frames and scales with the sideways pull, so it fades as the boss
    // nears its target's column.
    m.vy = std::clamp((m.vy * damping >> 8) + (s * ax >> 8) + ay, -kMaxSpeed, kMaxSpeed);
}

void turn(Actor* a) {
    Mamacuda& m = bossOf(a);
    // Set here because codes 23 to 25 and the body call turn directly, and the step and completion
    // logic rely on 22.
    m.action = 22;
    startBodyAnim(m, gfx::animSubmarineTurn);
    if (Actor* p = m.pilot.get()) prop::startAnim(pilotOf(p).anim, facesLeft(m) ? gfx::animPilotTurnFromLeft : gfx::animPilotTurnFromRight);
    const drune::audio::SoundInstance s = drune::audio::playSoundRaw(kSfxTurn);
    drune::audio::setRate(s, 512);
}

}  // namespace actors::mamacuda
