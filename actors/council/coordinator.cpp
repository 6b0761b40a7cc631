// The council fight's coordinator: an engine system that keeps the members
// and fragments in place as the camera falls, picks the next attack by how
// many members live, rains fragments, drives the orbit, blends the camera
// toward a hurt member and ends the fight with its closing script.
#include <algorithm>

#include "actors/chargeshot.h"
#include "actors/council/council.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "drune/utils.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/bosshealthbar.h"
#include "systems/camerapreupdate.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::council {

// councilBossFightSys is null while no fight runs; the functions that fetch it through fight()
// test for that before they use it.
State state;

namespace {

namespace camera = drune::systems::camera;
namespace player = systems::player;
using drune::systems::System;

constexpr int32_t px(int64_t v) { return static_cast<int32_t>(v * 256); }
constexpr int32_t kCentreX = px(256);
constexpr int64_t kLandingFrames = 80;
constexpr int64_t kFadeOutAt = 120;
constexpr uint8_t kOrder = 90;
// Three steps make 65535, one unit short of a full turn, which the shift in orbitPlace hides.
constexpr int32_t kOrbitStep = 21845;  // a third of a turn

CouncilBossFightSys* fight() { return state.councilBossFightSys; }

// Stops exactly on the target: 595 toward 600 by 10 gives 600, not 605.
int64_t toward(int64_t v, int64_t target, int64_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// Gives null for -1 as well as for an empty slot, so a chosen of -1 can be passed in without a
// test.
Actor* memberAt(const CouncilBossFightSys& s, int64_t i) {
    return i >= 0 && i < s.memberCount && i < kMembers ? state.members[i].get() : nullptr;
}

bool living(Actor* m) { return m && !isDead(m); }

// A random one of the living members that pass the test; -1 when none does.
template <class Test>
int64_t randomLiving(const CouncilBossFightSys& s, Test test) {
    int64_t picks[kMembers];
    int n = 0;
    for (int64_t i = 0; i < s.memberCount && i < kMembers; ++i)
        if (Actor* m = memberAt(s, i); living(m) && test(m)) picks[n++] = i;
    return n ? picks[korri::utils::randomBelow(n)] : -1;
}

// Placed at a centre, facing, in an action, with a velocity.
void send(Actor* m, bool left, uint8_t action, Vec2f centre, Vec2f vel) {
    // The velocity is written last, so it stands whatever setAction leaves there.
    setHflip(m, left);
    setAction(m, action);
    setCenter(m, centre);
    memberOf(m).vel = vel;
}

int64_t randomBit() { return korri::utils::randomBelow(2); }

// ---- the states' entries

void enterRain(CouncilBossFightSys& s) {
    // stepState counts down before it calls rain, so the rain sees 120 down to 1.
    s.stateTimer = 121;
    // Steps through 0, 1, 2. opened() sets 2, so a fight's first rain is mode 0.
    s.rainMode = (s.rainMode + 1) % 3;
    if (s.rainMode == 2) return;
    s.rainOffset = korri::utils::randomBelow(81) - 40;
    // The further off centre, the narrower: offset 30 gives spread 70, so drops fall from x 216 to
    // 356. The outer edge is at most 100 pixels from the middle. Mode 2 picks its offset later, in
    // rain.
    const int64_t spread = 100 - std::abs(s.rainOffset);
    s.rainSpread = s.rainMode == 0 ? spread : spread / 2;
}

void enterBeam(CouncilBossFightSys& s) {
    s.stateTimer = 121;
    // rainMode is left alone, so the beam comes with the pattern of the last rain, here centred
    // and 80 wide to either side.
    s.rainOffset = 0;
    s.rainSpread = 80;
    s.chosen = randomLiving(s, [](Actor* m) { return memberOf(m).action == caHidden; });
    Actor* m = memberAt(s, s.chosen);
    // With no hidden member to send, the state is overwritten directly, for a pause of 40 ticks
    // instead of setState's 50. A state queued behind the beam still follows.
    if (!m) {
        s.stateTimer = 40;
        s.state = fsPause;
        return;
    }
    const bool left = randomBit() != 0;
    // A member that faces left starts at the right edge and the other way round, moving 2 pixels a
    // frame toward the middle.
    send(m, left, caFlyIn, {left ? px(506) : px(6), s.cameraY + px(100)}, {left ? -512 : 512, 0});
}

void enterEnter(CouncilBossFightSys& s) {
    s.chosen = -1;
    for (int64_t i = 0; i < s.memberCount; ++i) {
        Actor* m = memberAt(s, i);
        if (m && !(memberOf(m).flags & mfEntered)) {
            s.chosen = i;
            break;
        }
    }
    Actor* m = memberAt(s, s.chosen);
    if (!m) {
        setState(fsRain);
        return;
    }
    // Flips on each entrance, so members come in 100 pixels right and left of the centre by turns.
    // mfEntered is set here, at the start of the entrance, so the next search passes this member
    // over.
    s.side ^= 1;
    memberOf(m).flags |= mfEntered;
    send(m, s.side == 1, caEnter, {s.side == 1 ? px(356) : px(156), s.cameraY + px(200)}, {0, -256});
}

// The orbit's place of member i (24.8).
Vec2f orbitPlace(const CouncilBossFightSys& s, int64_t i) {
    // The mask wraps the angle, so orbitAngle may grow without being reduced.
    const int64_t a = ((s.orbitAngle + i * kOrbitStep) >> 7) & 511;
    const int64_t r = s.orbitRadius >> 8;
    const int64_t cos = sin_lut[(a + 128) & 511], sin = sin_lut[a];
    // Radius in whole pixels times a 4.12 cosine, shifted by 4, is 24.8: radius 110 at angle 0
    // gives 28160, or 110 pixels, so x is 366. orbitScale is 4.12 too and flattens the height
    // only; 3440 makes it about 0.84 of the width.
    return {static_cast<int32_t>(kCentreX + ((r * cos) >> 4)),
            static_cast<int32_t>(s.cameraY - ((((sin * s.orbitScale) >> 12) * r) >> 4))};
}

void enterOrbit(CouncilBossFightSys& s) {
    s.stateTimer = 60;
    s.orbitScale = 4096;
    s.orbitRadius = px(300);
    s.orbitTargetRadius = px(110);
    s.orbitRadiusVel = 0;
    s.orbitAngle = 0;
    s.orbitSpeed = 0;
    s.orbitPhase = 0;
    // The orbit needs three living members. The nested setState replaces both the state and the
    // timer set above.
    if (countLivingCouncilMembers() != 3) {
        setState(fsRain);
        return;
    }
    for (int64_t i = 0; i < s.memberCount; ++i) {
        Actor* m = memberAt(s, i);
        if (!m) continue;
        const Vec2f at = orbitPlace(s, i);
        setCenter(m, at);
        memberOf(m).target = at;
        setAction(m, caOrbit);
        // This flag marks who follows the orbit and who later dashes out of it; setState clears it
        // when the orbit is left.
        memberOf(m).flags |= mfOrbiting;
    }
}

void enterDoubleDash(CouncilBossFightSys& s) {
    if (countLivingCouncilMembers() < 2) {
        setState(fsRain);
        return;
    }
    const int64_t first = randomLiving(s, [](Actor*) { return true; });
    Actor* one = memberAt(s, first);
    // The test excludes the first pick, so the pair is two different members, sent from opposite
    // edges.
    Actor* two = memberAt(s, randomLiving(s, [one](Actor* m) { return m != one; }));
    const int32_t y = s.cameraY - px(100);
    send(one, false, caEnter, {px(6), y}, {512, 0});
    if (two) send(two, true, caEnter, {px(506), y}, {-512, 0});
    s.stateTimer = 200;
}

void enterSingleDash(CouncilBossFightSys& s) {
    s.chosen = randomLiving(s, [](Actor*) { return true; });
    Actor* m = memberAt(s, s.chosen);
    if (!m) {
        setState(fsRain);
        return;
    }
    s.side = static_cast<uint8_t>(randomBit());
    const bool left = s.side == 1;
    send(m, left, caEnter, {left ? px(506) : px(6), s.cameraY - px(100)}, {left ? -512 : 512, 0});
}

// ---- the rain

void rainFragment(const CouncilBossFightSys& s, int64_t x, int32_t vy) {
    // Past the limit a drop is left out, not delayed, so the pattern keeps its timing.
    if (state.spawnedFragments > kRainLimit) return;
    createFragment({px(x), s.cameraY + px(150)}, {0, vy});
}

void rain(CouncilBossFightSys& s) {
    const int64_t t = s.stateTimer;
    switch (s.rainMode) {
        case 0:
            // Drops at 120, 116 and so on to 60, which is 16 in all; the last 59 ticks stay empty.
            if (t < 60 || t > 120 || t % 4 != 0) return;
            // 2 * spread + 1 values less the spread cover both ends: spread 60 gives -60 to 60.
            rainFragment(s, 256 + s.rainOffset + korri::utils::randomBelow(static_cast<int32_t>(2 * s.rainSpread + 1)) - s.rainSpread,
                         1024 + korri::utils::randomBelow(193));
            return;
        case 1: {
            if (t < 60 || t > 120 || t % 4 != 0) return;
            // 1000 / 128 is nearly 8 table entries a tick, so the stream sweeps from side to side
            // and back in about 66 ticks.
            const int64_t sine = sin_lut[((systems::world::state.globalTimer * 1000) >> 7) & 511];
            rainFragment(s, 256 + s.rainOffset + ((s.rainSpread * sine) >> 12) + korri::utils::randomBelow(5) - 2, 896);
            return;
        }
        default: {
            // Aims again one tick before the second and third bursts; the first uses the offset
            // left from before. A burst drops on multiples of 3, for example 120, 117 and down to
            // 105, six in all.
            if (t == 91 || t == 61) s.rainOffset = 10 * drune::utils::nextNoise8() - 35;
            const bool burst = (t <= 120 && t >= 105) || (t <= 90 && t >= 75) || (t <= 60 && t >= 45);
            if (!burst || t % 3 != 0) return;
            rainFragment(s, 256 + s.rainOffset + korri::utils::randomBelow(81) - 40, 1216 + korri::utils::randomBelow(129));
            return;
        }
    }
}

// ---- the orbit

void orbitSpring(CouncilBossFightSys& s) {
    // A damped spring: the pull is 1/128 of the distance and 240/256 of the speed is kept. From
    // 300 toward 110 pixels the first step is -357, about 1.4 pixels. Only the inward speed is
    // capped, at 1536 or 6 pixels a tick.
    const int64_t v = ((((int64_t{s.orbitTargetRadius} - s.orbitRadius) * 2) >> 8) + s.orbitRadiusVel) * 240;
    s.orbitRadiusVel = v < -393216 ? -1536 : static_cast<int32_t>(v >> 8);
    s.orbitRadius += s.orbitRadiusVel;
}

// Counts the state timer down; true once it already was below 1.
bool runDown(CouncilBossFightSys& s) {
    if (s.stateTimer < 1) return true;
    --s.stateTimer;
    return false;
}

void orbitBreak(CouncilBossFightSys& s) {
    // The timer counts up in this phase. Members 0, 1 and 2 wind up at 0, 36 and 72 and dash at
    // 156, 192 and 228.
    const int64_t t = s.stateTimer;
    for (int64_t i = 0; i < kMembers; ++i) {
        Actor* m = memberAt(s, i);
        if (!m || !(memberOf(m).flags & mfOrbiting)) continue;
        if (t == i * 36) setAction(m, caWindUp);
        if (t == 156 + i * 36) {
            // Clamps the centre, then takes off half the width to get back to the body's left
            // edge.
            m->body.x = std::clamp(centreOf(m).x, px(6), px(506)) - m->body.w * 128;
            memberOf(m).vel.x = 0;
            setHflip(m, !facingLeft(m));
            setAction(m, caDash);
        }
    }
    // The last dash starts at 228, so waiting here for the camera to come free can't set one off
    // again.
    if (t >= 250 && !anyCouncilMembersStealingCamera()) {
        nextState();
        return;
    }
    ++s.stateTimer;
}

void orbit(CouncilBossFightSys& s) {
    // Runs in all phases, so the radius keeps settling while members wind up and dash.
    orbitSpring(s);
    switch (s.orbitPhase) {
        case 0:
            updateOrbitPositions();
            if (runDown(s)) {
                s.orbitPhase = 1;
                // Picking one of two lengths changes the angle at which the ring comes to rest.
                s.stateTimer = randomBit() ? 147 : 130;
                s.orbitTargetRadius = px(100);
            }
            return;
        case 1:
            // Reaches 600 after 60 ticks, which is a full turn in about 109 ticks.
            s.orbitSpeed = toward(s.orbitSpeed, 600, 10);
            s.orbitAngle += s.orbitSpeed;
            s.orbitTargetRadius = static_cast<int32_t>(toward(s.orbitTargetRadius, px(75), 64));
            s.orbitScale = static_cast<int32_t>(toward(s.orbitScale, 3440, 36));
            updateOrbitPositions();
            if (runDown(s)) {
                s.orbitPhase = 2;
                s.stateTimer = 70;
            }
            return;
        case 2:
            // From 600 the ring stops after 55 ticks, within the 71 that this phase lasts.
            s.orbitSpeed = toward(s.orbitSpeed, 0, 11);
            s.orbitAngle += s.orbitSpeed;
            updateOrbitPositions();
            if (runDown(s)) {
                s.orbitPhase = 3;
                // orbitBreak counts up from here, so it must start at 0. The members go idle but
                // keep mfOrbiting, by which orbitBreak finds them.
                s.stateTimer = 0;
                for (int64_t i = 0; i < s.memberCount; ++i)
                    if (Actor* m = memberAt(s, i); m && (memberOf(m).flags & mfOrbiting)) setAction(m, caIdle);
            }
            return;
        default: orbitBreak(s); return;
    }
}

// ---- the update

bool noCameraThief() { return !anyCouncilMembersStealingCamera(); }

bool inAction(Actor* m, std::initializer_list<uint8_t> actions) {
    const uint8_t a = memberOf(m).action;
    return std::find(actions.begin(), actions.end(), a) != actions.end();
}

void stepState(CouncilBossFightSys& s) {
    // Null when chosen is -1; the states that wait on this member treat that as done.
    Actor* chosen = memberAt(s, s.chosen);
    switch (s.state) {
        case fsPause:
            if (--s.stateTimer <= 0) nextState();
            return;
        case fsRain:
        case fsBeam:
            if (s.stateTimer > 0) --s.stateTimer;
            // Rain and beam share the timer and the falling fragments. When it runs out, rain
            // moves on at once, while beam waits for its member to finish the attack.
            if (s.stateTimer > 0) {
                rain(s);
                return;
            }
            if (s.state == fsRain) {
                nextState();
                return;
            }
            if (!chosen || (!inAction(chosen, {caWindUp, caDash, caLeave, caFlyIn, caGather, caAim, caFire, caRecover}) &&
                            noCameraThief()))
                nextState();
            return;
        case fsEnter:
            // A dash with its timer at 50 or less counts as done, so the next state may begin
            // before the member has gone.
            if (!chosen || ((inAction(chosen, {caHidden, caIdle}) ||
                             (memberOf(chosen).action == caDash && memberOf(chosen).timer <= 50)) &&
                            noCameraThief()))
                nextState();
            return;
        case fsOrbit: orbit(s); return;
        case fsDoubleDash: {
            // A single living member that isn't hidden holds the state.
            for (int64_t i = 0; i < s.memberCount; ++i)
                if (Actor* m = memberAt(s, i); living(m) && memberOf(m).action != caHidden) return;
            if (noCameraThief()) nextState();
            return;
        }
        case fsSingleDash: {
            bool done;
            // The last member has to be hidden, because the beam that can follow picks among
            // hidden members only. With more alive, the next state may start during the end of the
            // dash.
            if (countLivingCouncilMembers() == 1) done = !chosen || memberOf(chosen).action == caHidden;
            else
                done = !chosen || ((inAction(chosen, {caHidden, caIdle}) ||
                                    (memberOf(chosen).action == caDash && memberOf(chosen).timer <= 20)) &&
                                   noCameraThief());
            if (done) nextState();
            return;
        }
        default: return;
    }
}

// Members keep their places on the screen as the camera falls.
void trackCamera(CouncilBossFightSys& s) {
    s.prevCameraY = s.cameraY;
    s.cameraY = player::state.airCamPos.y;
    // A jump up of over 100 pixels means the camera wrapped round the level. With a height of 1024
    // pixels, going from 1020 to 2 moves the previous value to -4, so the difference is 6 and not
    // -1018.
    if (s.cameraY - s.prevCameraY < -px(100)) s.prevCameraY -= static_cast<int32_t>(systems::world::state.height * 16 * 256);
    const int32_t kick = player::state.knockbackVel.y / 2;
    for (int64_t i = 0; i < s.memberCount; ++i) {
        Actor* m = memberAt(s, i);
        if (!m) continue;
        // Half the player's vertical knockback is taken off the members' movement, and the same
        // amount is kept at 16 times the scale in verticalOffsets.
        m->body.y += (s.cameraY - s.prevCameraY) - kick;
        state.verticalOffsets[memberOf(m).index] -= kick * 16;
    }
}

void startFadeOutWhenFree(CouncilBossFightSys& s) {
    if (!s.fadeOutPending || systems::cutscene::scriptInProgress()) return;
    // Cleared before the script starts, so it runs once even though this is called again on later
    // ticks.
    s.fadeOutPending = false;
    starters::runCouncilFightFadeOut();
}

void victory(CouncilBossFightSys& s) {
    int64_t& t = s.victoryTimer;
    if (t == 0) {
        drune::audio::stopSong(64);
        drune::audio::playJingle(drune::audio::bgmCouncilDie, 1);
    }
    if (t == 6) systems::bosshealthbar::hide();
    // Skips from 0 to 1 after the one-time sounds, so the first call already shakes. Calls 1 to 12
    // give a hit stop and a shake, and call 119 ends on 120 and asks for the fade-out.
    if (t == 0) t = 1;
    if (t >= 1 && t <= 12) {
        camera::hitStop(2);
        camera::shake(1280, 32);
        camera::state.shakeRepeats = 1;
    }
    ++t;
    if (t == kFadeOutAt) s.fadeOutPending = true;
}

void dripFragments(CouncilBossFightSys& s) {
    if (systems::world::state.globalTimer % 16 != 0) return;
    const int64_t r = korri::utils::randomBelow(51);
    // The chance grows with each miss: 1 in 51 at counter 0, certain at 50. A drop resets it.
    if (s.fragmentCounter < r) {
        ++s.fragmentCounter;
        return;
    }
    s.fragmentCounter = 0;
    const int64_t n = drune::utils::nextNoise8();
    createFragment({px(151 + 30 * n), s.cameraY + px(150)}, {0, 960 + korri::utils::randomBelow(257)});
}

void update(System*) {
    CouncilBossFightSys* s = fight();
    if (!s) return;
    if (actors::chargeshot::isFiringHyperbeam()) state.collectedFragments = 0;
    // Runs before the landing's early return, so members follow the camera during the landing as
    // well.
    trackCamera(*s);
    if (s->landingTimer > 0) {
        // The lock taken in opened() is given back here once, as the timer reaches 0; close does
        // it if the fight ends sooner.
        if (--s->landingTimer == 0) {
            player::land();
            --systems::playerinput::inputLock;
        }
        return;
    }
    if (countLivingCouncilMembers() == 0) victory(*s);
    startFadeOutWhenFree(*s);
    dripFragments(*s);
    stepState(*s);
}

void close(System* sys) {
    // A scene change during the landing (the view over the cliff on the first
    // arrival) would otherwise leave the player's input locked for good.
    if (CouncilBossFightSys* s = fight(); s && s->landingTimer > 0) --systems::playerinput::inputLock;
    // Undoes the free fall that opened() set on the player.
    player::state.flags &= static_cast<uint8_t>(~player::pfFreeFall);
    if (sys) sys->procs = nullptr;
    state.councilBossFightSys = nullptr;
    for (ActorRef& r : state.members) r = {};
}

const char* getName() { return "councilBossFightSys"; }

constexpr drune::systems::SystemProcs councilBossFightSys_Procs = {
    .update = update, .close = close, .getName = getName};

}  // namespace

void setState(int32_t next) {
    CouncilBossFightSys* s = fight();
    if (!s) return;
    // Must look at the old state, so it comes before the new one is stored.
    if (s->state == fsOrbit)
        for (int64_t i = 0; i < s->memberCount; ++i)
            if (Actor* m = memberAt(*s, i)) memberOf(m).flags &= ~mfOrbiting;
    // Stored before the entry function runs, since an entry may fall back to another state and
    // that choice has to stand.
    s->state = static_cast<uint8_t>(next);
    switch (next) {
        case fsPause: s->stateTimer = 50; return;
        case fsRain: enterRain(*s); return;
        case fsBeam: enterBeam(*s); return;
        case fsEnter: enterEnter(*s); return;
        case fsOrbit: enterOrbit(*s); return;
        case fsDoubleDash: enterDoubleDash(*s); return;
        case fsSingleDash: enterSingleDash(*s); return;
        default: return;
    }
}

void nextState() {
    CouncilBossFightSys* s = fight();
    if (!s) return;
    // A queued state goes ahead of the cycle and doesn't advance it. It is cleared first, as 0
    // stands for nothing queued.
    if (s->queuedState != 0) {
        const uint8_t q = s->queuedState;
        s->queuedState = 0;
        setState(q);
        return;
    }
    if (s->memberCount == 0) {
        if (s->state == fsEnter) {
            s->cycle = 0;
            setState(fsPause);
            s->queuedState = fsRain;
        } else {
            ++s->cycle;
            setState(fsPause);
        }
        return;
    }
    // Until the last member has come in, the fight returns to fsEnter, which sends one member at a
    // time.
    if (!allCouncilMembersEntered()) {
        setState(fsEnter);
        return;
    }
    // The entrances are over: the cycle starts fresh with a pause, then rain.
    if (s->state == fsEnter) {
        s->cycle = 0;
        setState(fsPause);
        s->queuedState = fsRain;
        return;
    }
    // With three alive the order is orbit, rain, double dash, rain, double dash, then orbit again.
    // The dashes come from the queue, so cycle only counts the other three.
    const int64_t c = s->cycle++;
    switch (countLivingCouncilMembers()) {
        case 3:
            if (c == 0) setState(fsOrbit);
            else if (c == 1) {
                setState(fsRain);
                s->queuedState = fsDoubleDash;
            } else if (c == 2) {
                setState(fsRain);
                s->queuedState = fsDoubleDash;
                s->cycle = 0;
            } else {
                s->cycle = 0;
            }
            return;
        case 2:
            if (c == 0) setState(fsSingleDash);
            else if (c == 1) {
                setState(fsBeam);
                s->queuedState = fsDoubleDash;
                s->cycle = 0;
            } else {
                // Reached when a death leaves cycle past this list, say 2 with two alive. The
                // state stays as it is, and its next call to nextState starts the list from 0.
                s->cycle = 0;
            }
            return;
        case 1:
            if (c == 0) setState(fsSingleDash);
            else if (c == 1) {
                setState(fsBeam);
                s->cycle = 0;
            } else {
                s->cycle = 0;
            }
            return;
        // With none alive the fight just goes on pausing while victory runs.
        default: setState(fsPause); return;
    }
}

void queueState(uint8_t next) {
    if (CouncilBossFightSys* s = fight()) s->queuedState = next;
}

bool allCouncilMembersEntered() {
    CouncilBossFightSys* s = fight();
    // True without a fight, unlike the camera test below, so callers aren't left waiting for
    // entrances.
    if (!s) return true;
    for (int64_t i = 0; i < s->memberCount; ++i)
        if (Actor* m = memberAt(*s, i); m && !(memberOf(m).flags & mfEntered)) return false;
    return true;
}

bool anyCouncilMembersStealingCamera() {
    CouncilBossFightSys* s = fight();
    if (!s) return false;
    // One member with a weight above 0 is enough to hold back most state changes, so an attack
    // doesn't start while the view is drawn away.
    for (int64_t i = 0; i < s->memberCount; ++i)
        if (Actor* m = memberAt(*s, i); m && memberOf(m).cameraWeight > 0) return true;
    return false;
}

int64_t countLivingCouncilMembers() {
    CouncilBossFightSys* s = fight();
    if (!s) return 0;
    int64_t n = 0;
    for (int64_t i = 0; i < s->memberCount; ++i)
        if (living(memberAt(*s, i))) ++n;
    return n;
}

void updateOrbitPositions() {
    CouncilBossFightSys* s = fight();
    if (!s) return;
    for (int64_t i = 0; i < s->memberCount; ++i) {
        Actor* m = memberAt(*s, i);
        if (!m || !(memberOf(m).flags & mfOrbiting)) continue;
        // Sets the place to aim for and leaves the body alone.
        memberOf(m).target = orbitPlace(*s, i);
        const int32_t cx = centreOf(m).x;
        // Turns a member that faces away from the centre, such as one to the right of it that
        // faces right.
        if ((facingRight(m) && cx > kCentreX) || (facingLeft(m) && cx < kCentreX))
            doTurn(m, prop::animId(memberOf(m).anim));
    }
}

int32_t getCamDiffY() {
    CouncilBossFightSys* s = fight();
    // Read after trackCamera has corrected a wrap, so the difference has no jump in it.
    return s ? s->cameraY - s->prevCameraY : 0;
}

void councilCameraShenanigans() {
    CouncilBossFightSys* s = fight();
    if (!s) return;
    if (s->victoryTimer <= 0) {
        // Until the victory starts, the vertical pull of the base focus fades from 256 to 0 in 64
        // calls while that focus moves down 5 pixels a call.
        s->baseMixY = std::max(s->baseMixY - 4, 0);
        s->baseFocusY += px(5);
    }
    // The focus is pushed by 1.5 times the player's horizontal speed, and a spring with 7/8
    // damping draws it back to the centre.
    const int32_t x = s->baseFocusX + ((player::state.vel.x * 384) >> 8);
    s->focusVelX = ((((kCentreX - x) * 4) >> 8) + s->focusVelX) * 224 >> 8;
    s->baseFocusX = x + s->focusVelX;
    int64_t sumX = (int64_t{s->baseMixX} * s->baseFocusX) >> 8, sumY = (int64_t{s->baseMixY} * s->baseFocusY) >> 8;
    int64_t wx = s->baseMixX, wy = s->baseMixY;
    for (int64_t i = 0; i < s->memberCount; ++i) {
        Actor* m = memberAt(*s, i);
        if (!m) continue;
        const int64_t w = memberOf(m).cameraWeight;
        const Vec2f c = centreOf(m);
        // A weighted average in the making. A base weight of 84 at x 256 and a member's 84 at 356
        // give a focus of 306.
        sumX += (w * c.x) >> 8;
        sumY += (w * c.y) >> 8;
        wx += w;
        wy += w;
    }
    // A total weight of 0 would divide by zero; the focus then keeps its last value.
    if (wx != 0) camera::customFocus.x = static_cast<int32_t>(sumX * 256 / wx);
    if (wy != 0) camera::customFocus.y = static_cast<int32_t>(sumY * 256 / wy);
    // The horizontal weight is halved, so the base of 84 alone mixes in 42 of 256.
    camera::customMix = {static_cast<int32_t>(std::clamp<int64_t>(wx / 2, 0, 256)),
                         static_cast<int32_t>(std::clamp<int64_t>(wy, 0, 256))};
}

void opened() {
    CouncilBossFightSys* s = fight();
    if (!s) return;
    s->order = kOrder;
    player::state.flags |= player::pfFreeFall;
    player::state.canJump = false;
    // Only raises the stage, so a save that is further along keeps its value.
    savedata::sav.coreStage = std::max<uint8_t>(savedata::sav.coreStage, 3);
    // Held for the 80 landing frames and released by update, or by close if the fight ends before
    // that.
    ++systems::playerinput::inputLock;
    player::tumble();
    player::instantBreakShield(0, 75);
    s->baseFocusX = px(256);
    s->baseFocusY = px(160);
    camera::customFocus = {s->baseFocusX, s->baseFocusY};
    s->baseMixX = 84;
    s->baseMixY = 256;
    camera::customMix = {s->baseMixX, s->baseMixY};
    s->landingTimer = kLandingFrames;
    // Equal at the start, so getCamDiffY gives 0 until the first update.
    s->cameraY = s->prevCameraY = px(camera::cameraCenter.y);
    s->chosen = -1;
    // Old references go before the spawn, so none from an earlier fight is counted.
    for (ActorRef& r : state.members) r = {};
    spawnCouncilMembers();
    s->rainMode = 2;
    state.collectedFragments = 0;
    setState(fsPause);
    s->cycle = 0;
    openBossHealthbarSys();
    const int64_t length = savedata::opts.difficulty == 0 ? 9 : 14;
    const int64_t bars[kMembers] = {length, length, length};
    systems::bosshealthbar::show(bars);
    // Health is divided by 6 and rounded up, so a member with 1 left still shows one unit.
    for (int64_t i = 0; i < s->memberCount; ++i)
        if (Actor* m = memberAt(*s, i)) systems::bosshealthbar::setValue((memberOf(m).health + 5) / 6, memberOf(m).index);
    openCameraPreUpdateSys(councilCameraShenanigans);
}

// After this the pointer is null, so a second call can't release the input lock twice.
void closed() { close(fight()); }

void moduleInit() { state = {}; }
WENDLE_MODULE(579, actors_council, moduleInit)
WENDLE_MODULE_STATE(actors_council, state)

}  // namespace actors::council

void openCouncilBossFightSys() {
    namespace council = actors::council;
    auto* s = drune::systems::newSystem<council::CouncilBossFightSys>(&council::councilBossFightSys_Procs);
    // opened() finds the fight through this pointer and would return at once if it were still
    // null. It also sets the order, so addSystem comes last.
    council::state.councilBossFightSys = s;
    council::opened();
    drune::systems::addSystem(s);
}
