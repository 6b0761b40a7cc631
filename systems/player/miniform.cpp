/*
 * Turns the player into the mini form, runs the frame while small and brings the full body back.
 * The form is an actor with its own body and speed: in play the player's record copies from it,
 * while in the intro and outro the form is shifted by whatever moved the player's body. The sprite
 * scale (256 full, 0 gone) follows the form's transition progress, and the white flash lasts as
 * long as the transition. The shared steps work on a Shrunk bundle, which the single player's
 * wrappers fill from the global state, the current form and the player fader.
 */
#include "systems/player/miniform.h"

#include <algorithm>

#include "actors/chargeshot.h"
#include "actors/dodarov.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/playerinput.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"

namespace systems::player {

namespace {

namespace mini = ::actors::dodarov;
namespace fader = playerpalettes;
using drune::types::Body;

constexpr uint16_t kSfxShrink = 123;
constexpr uint16_t kSfxGrow = 170;
constexpr uint8_t kNoGrowBackCell = 122;

FadeFields singleFade() {
    return {fader::state.playerFadeColor, fader::state.playerFadeAlpha, fader::state.playerFadeTarget,
            fader::state.playerFadeSpeed};
}

// Whole pixels only: the position's fraction is dropped and an odd size loses its half, so x =
// 2560 with w = 15 gives 10 + 7 = 17.
Vec2i bodyCentre(const State& p) { return {(p.body.x >> 8) + p.body.w / 2, (p.body.y >> 8) + p.body.h / 2}; }

// The mini form at the body's centre, facing as the player does.
systems::actors::Actor* createMini() {
    const Vec2i c = bodyCentre(state);
    return systems::actors::createImpl(&mini::DodarovImpl, {c.x * 256, c.y * 256}, miniFormParam(state));
}

// The mini form follows whatever moved the body since the last frame.
void followBody(const State& p, systems::actors::Actor* m) {
    // Only the shift since oldPos is added. Both transitions must store the new oldPos afterwards,
    // or the next frame would add the same shift again.
    m->body.x += p.body.x - p.oldPos.x;
    m->body.y += p.body.y - p.oldPos.y;
}

void updateIntro(const Shrunk& s) {
    systems::actors::Actor* m = s.form;
    if (!m) return;
    State& p = s.p;
    followBody(p, m);
    // Progress 16 stands for full size: 8 gives a scale of 128, and 0 ends the intro.
    const int32_t k = static_cast<int32_t>(mini::transitionProgress(m) * 16);
    p.scale = {k, k};
    // At scale 0 drawSprite leaves the full-size sprite out, so the flash can end and the record
    // takes over the form's body, size included.
    if (k == 0) {
        endShrinkFlash(s.fade);
        p.body = m->body;
    }
    // Stored after the body may have been replaced, so the change to the form's body is not taken
    // for a push in the next frame.
    p.oldPos = {p.body.x, p.body.y};
}

void updateOutro(const Shrunk& s) {
    systems::actors::Actor* m = s.form;
    if (!m) return;
    State& p = s.p;
    followBody(p, m);
    // The outro runs the scale the other way: progress 16 gives 0, 4 gives 192 and 0 gives 256,
    // where the form is destroyed.
    const int32_t k = static_cast<int32_t>(256 - mini::transitionProgress(m) * 16);
    p.scale = {k, k};
    p.oldPos = {p.body.x, p.body.y};
    if (k >= 256) {
        endShrinkFlash(s.fade);
        systems::actors::destroyActor(m);
    }
}

bool touchesNoGrowBackCell(const Body& b) {
    // Cells are 16 pixels wide, so 8 fraction bits and 4 pixel bits are shifted out. The - 1 makes
    // the far edge inclusive: a body at pixel 32 with w = 16 ends at 47 and covers cell 2 alone.
    const int64_t x0 = b.x >> 12, x1 = ((b.x >> 8) + b.w - 1) >> 4;
    const int64_t y0 = b.y >> 12, y1 = ((b.y >> 8) + b.h - 1) >> 4;
    for (int64_t cy = y0; cy <= y1; ++cy)
        for (int64_t cx = x0; cx <= x1; ++cx)
            if (world::cellAt(cx, cy) == kNoGrowBackCell) return true;
    return false;
}

void talkOnUp(State&) {
    if (playerinput::kIsDown(gameinput::gkUp, 0))
        links::advanceTalkInteraction();
    else
        links::cancelTalkInteraction();
}

}  // namespace

void shrinkFlash(const FadeFields& fade) {
    fade.color = fader::kWhite;
    // Alpha already equals its target and the speed is 0, so the white holds until endShrinkFlash
    // clears it.
    fade.alpha = 256;
    fade.target = 256;
    fade.speed = 0;
}

void endShrinkFlash(const FadeFields& fade) {
    fade.alpha = 0;
    fade.target = 0;
    fade.speed = 0;
}

void shrinkJolt() {
    drune::systems::camera::hitStop(6);
    drune::systems::camera::shake(768, 128);
}

uint32_t miniFormParam(const State& p) {
    return (p.hflip ? mini::kFaceLeft : 0) | (p.onFloor ? mini::kStartOnFloor : 0);
}

void minimise() {
    drune::audio::playSound(kSfxShrink);
    // The flash is ended by the form's own transition, so without a form it must not be started.
    if (!createMini()) return;
    shrinkFlash(singleFade());
    shrinkJolt();
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
}

void copyFromForm(const Shrunk& s) {
    systems::actors::Actor* m = s.form;
    if (!m) return;
    State& p = s.p;
    const mini::Dodarov& d = mini::figureOf(m);
    if (d.state == mini::msPlaying || d.state == mini::msDying) {
        // The form can leave its intro before updateIntro has seen progress 0, so the scale and
        // the flash are finished here too. Later frames find (0, 0) and skip this.
        if (p.scale.x != 0 || p.scale.y != 0) {  // the appearing step just ended
            p.scale = {0, 0};
            endShrinkFlash(s.fade);
        }
        p.body = m->body;
        p.vel = d.vel;
        p.hflip = mini::facingLeft(m);
        p.center = bodyCentre(p);
    } else if (d.state != mini::msDisappearing) {
        // Outside play and dying only the speed follows. During the outro nothing is copied,
        // because growBack has already given the record its full-size body.
        p.vel = d.vel;
    }
}

void copyFromMiniForm() { copyFromForm({state, mini::current(), mini::dodaRovwellTimer, singleFade()}); }

bool growBack(const Shrunk& s, int32_t firstPushY) {
    systems::actors::Actor* m = s.form;
    if (!m) return false;
    State& p = s.p;
    const Body small = p.body;
    const Vec2f oldPos = p.oldPos;
    Body& b = p.body;
    b.w = kBodyWidth;
    b.h = kBodyHeight;
    // The size difference times 128 is half of it in 24.8, which keeps the centre: 8 pixels wider
    // moves x left by 1024, or 4 pixels. On the floor the height uses the whole difference, so the
    // feet stay where they are.
    b.x = small.x + (small.w - kBodyWidth) * 128;
    b.y = p.onFloor ? small.y + (small.h - kBodyHeight) * 256 : small.y + (small.h - kBodyHeight) * 128;
    // oldPos shifts along with the body, so the distance moved since the last frame reads the same
    // as before.
    p.oldPos = {oldPos.x + b.x - small.x, oldPos.y + b.y - small.y};
    world::unstick(b, 0, firstPushY);
    // The copy is taken between the pushes because the first may move the body to a place that is
    // then accepted; only a shift by the second means it is still stuck.
    const Body settled = b;
    world::unstick(b, 0, 256);
    const bool moved = b.x != settled.x || b.y != settled.y;
    if (moved || touchesNoGrowBackCell(b)) {
        b = small;
        p.oldPos = oldPos;
        // A longer time left is kept. Raising the timer also spaces out the attempts, since
        // updateShrunkFrame tries again only at 0 or below.
        s.timer = std::max<int64_t>(s.timer, mini::kMiniHoldFrames);
        return false;
    }
    drune::audio::playSound(kSfxGrow);
    mini::doOutro(m);
    shrinkFlash(s.fade);
    shrinkJolt();
    return true;
}

void unminimise() { growBack({state, mini::current(), mini::dodaRovwellTimer, singleFade()}, 0); }

void updateShrunkFrame(const Shrunk& s, int formState, const ShrunkSteps& steps) {
    State& p = s.p;
    // Reads the mode anew at each call, because a step such as the liquid or the ride can kill the
    // player partway through the frame.
    const auto alive = [&p] { return p.mode != pmDead; };
    const MiniFormSteps& own = steps.own;
    switch (formState) {
        case mini::msAppearing:
            updateIntro(s);
            steps.ride(p);
            if (alive()) own.camera(p);
            if (alive()) own.shield(p);
            break;
        case mini::msPlaying:
            own.liquid(p);
            if (!alive() || p.mode == pmSubmerged) return;
            own.rooms(p);
            own.wrap(p);
            steps.forcedMovement(p);
            steps.followForm(p);
            steps.talk(p);
            own.camera(p);
            steps.ride(p);
            if (!alive()) return;
            own.shield(p);
            // Growing back comes last, so the steps before it work with the small body.
            if (s.timer <= 0) steps.unminimise(p);
            break;
        case mini::msDying:
            steps.followForm(p);
            own.camera(p);
            own.shield(p);
            break;
        case mini::msDisappearing:
            updateOutro(s);
            steps.ride(p);
            if (alive()) own.camera(p);
            if (alive()) own.shield(p);
            break;
        default:  // entering a door: a shield still up is put away
            own.camera(p);
            own.shield(p);
            if (p.hasShield && p.shieldRegenTimer == 0) steps.putShieldAway(p);
            break;
    }
}

void updateMiniFormFrame(const MiniFormSteps& steps) {
    const ShrunkSteps shrunk = {
        .own = steps,
        .forcedMovement = [](State&) { links::updateForcedMovement(); },
        .talk = talkOnUp,
        .ride = [](State&) { links::updateRide(); },
        .followForm = [](State&) {},
        .putShieldAway = [](State&) { breakShield(0, 120, false); },
        .unminimise =
            [](State&) {
                unminimise();
                return true;
            },
    };
    updateShrunkFrame({state, mini::current(), mini::dodaRovwellTimer, singleFade()}, links::miniFormState(), shrunk);
}

}  // namespace systems::player

namespace systems::player::links {

int miniFormState() {
    systems::actors::Actor* m = mini::current();
    return m ? systems::actors::dataOf<mini::Dodarov>(m).state : -1;
}

bool miniFormExists() { return mini::current() != nullptr; }

void miniFormDie() {
    if (systems::actors::Actor* m = mini::current()) mini::die(m);
}

void minimiseInstantly() {
    state.scale = {0, 0};
    systems::actors::Actor* m = createMini();
    if (m) {
        mini::skipIntro(m);
        state.body = m->body;
        // The record and the form are lowered by the same 8 pixels (2048 in 24.8); moving just one
        // would set them apart.
        state.body.y += 8 * 256;
        m->body.y += 8 * 256;
    }
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
}

}  // namespace systems::player::links

void player_minimise() { systems::player::minimise(); }
