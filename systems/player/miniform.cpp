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

void flash() {
    fader::state.playerFadeColor = fader::kWhite;
    fader::state.playerFadeAlpha = 256;
    fader::state.playerFadeTarget = 256;
    fader::state.playerFadeSpeed = 0;
}

void endFlash() {
    fader::state.playerFadeAlpha = 0;
    fader::state.playerFadeTarget = 0;
    fader::state.playerFadeSpeed = 0;
}

void shrinkJolt() {
    drune::systems::camera::hitStop(6);
    drune::systems::camera::shake(768, 128);
}

Vec2i bodyCentre() { return {(state.body.x >> 8) + state.body.w / 2, (state.body.y >> 8) + state.body.h / 2}; }

// The mini form at the body's centre, facing as the player does.
systems::actors::Actor* createMini() {
    const Vec2i c = bodyCentre();
    const uint32_t param = (state.hflip ? mini::kFaceLeft : 0) | (state.onFloor ? mini::kStartOnFloor : 0);
    return systems::actors::createImpl(&mini::DodarovImpl, {c.x * 256, c.y * 256}, param);
}

// The mini form follows whatever moved the body since the last frame.
void followBody(systems::actors::Actor* m) {
    m->body.x += state.body.x - state.oldPos.x;
    m->body.y += state.body.y - state.oldPos.y;
}

void updateIntro() {
    systems::actors::Actor* m = mini::current();
    if (!m) return;
    followBody(m);
    const int32_t s = static_cast<int32_t>(mini::transitionProgress(m) * 16);
    state.scale = {s, s};
    if (s == 0) {
        endFlash();
        state.body = m->body;
    }
    state.oldPos = {state.body.x, state.body.y};
}

void updateOutro() {
    systems::actors::Actor* m = mini::current();
    if (!m) return;
    followBody(m);
    const int32_t s = static_cast<int32_t>(256 - mini::transitionProgress(m) * 16);
    state.scale = {s, s};
    state.oldPos = {state.body.x, state.body.y};
    if (s >= 256) {
        endFlash();
        systems::actors::destroyActor(m);
    }
}

bool touchesNoGrowBackCell(const Body& b) {
    const int64_t x0 = b.x >> 12, x1 = ((b.x >> 8) + b.w - 1) >> 4;
    const int64_t y0 = b.y >> 12, y1 = ((b.y >> 8) + b.h - 1) >> 4;
    for (int64_t cy = y0; cy <= y1; ++cy)
        for (int64_t cx = x0; cx <= x1; ++cx)
            if (world::cellAt(cx, cy) == kNoGrowBackCell) return true;
    return false;
}

void talkOnUp() {
    if (playerinput::kIsDown(gameinput::gkUp, 0))
        links::advanceTalkInteraction();
    else
        links::cancelTalkInteraction();
}

}  // namespace

void minimise() {
    drune::audio::playSound(kSfxShrink);
    if (!createMini()) return;
    flash();
    shrinkJolt();
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
}

void copyFromMiniForm() {
    systems::actors::Actor* m = mini::current();
    if (!m) return;
    const mini::Dodarov& d = systems::actors::dataOf<mini::Dodarov>(m);
    if (d.state == mini::msPlaying || d.state == mini::msDying) {
        if (state.scale.x != 0 || state.scale.y != 0) {  // the appearing step just ended
            state.scale = {0, 0};
            endFlash();
        }
        state.body = m->body;
        state.vel = d.vel;
        state.hflip = mini::facingLeft(m);
        state.center = bodyCentre();
    } else if (d.state != mini::msDisappearing) {
        state.vel = d.vel;
    }
}

void unminimise() {
    systems::actors::Actor* m = mini::current();
    if (!m) return;
    const Body small = state.body;
    const Vec2f oldPos = state.oldPos;
    Body& b = state.body;
    b.w = kBodyWidth;
    b.h = kBodyHeight;
    b.x = small.x + (small.w - kBodyWidth) * 128;
    b.y = state.onFloor ? small.y + (small.h - kBodyHeight) * 256 : small.y + (small.h - kBodyHeight) * 128;
    state.oldPos = {oldPos.x + b.x - small.x, oldPos.y + b.y - small.y};
    world::unstick(b, 0, 0);
    const Body settled = b;
    world::unstick(b, 0, 256);
    const bool moved = b.x != settled.x || b.y != settled.y;
    if (moved || touchesNoGrowBackCell(b)) {
        b = small;
        state.oldPos = oldPos;
        mini::dodaRovwellTimer = std::max<int64_t>(mini::dodaRovwellTimer, mini::kMiniHoldFrames);
        return;
    }
    drune::audio::playSound(kSfxGrow);
    mini::doOutro(m);
    flash();
    shrinkJolt();
}

void updateMiniFormFrame(const MiniFormSteps& steps) {
    const auto alive = [] { return state.mode != pmDead; };
    switch (links::miniFormState()) {
        case mini::msAppearing:
            updateIntro();
            links::updateRide();
            if (alive()) steps.camera();
            if (alive()) steps.shield();
            break;
        case mini::msPlaying:
            steps.liquid();
            if (!alive() || state.mode == pmSubmerged) return;
            steps.rooms();
            steps.wrap();
            links::updateForcedMovement();
            talkOnUp();
            steps.camera();
            links::updateRide();
            if (!alive()) return;
            steps.shield();
            if (mini::dodaRovwellTimer <= 0) unminimise();
            break;
        case mini::msDying:
            steps.camera();
            steps.shield();
            break;
        case mini::msDisappearing:
            updateOutro();
            links::updateRide();
            if (alive()) steps.camera();
            if (alive()) steps.shield();
            break;
        default:  // entering a door: a shield still up breaks
            steps.camera();
            steps.shield();
            if (state.hasShield && state.shieldRegenTimer == 0) breakShield(0, 120, false);
            break;
    }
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
        state.body.y += 8 * 256;
        m->body.y += 8 * 256;
    }
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
}

}  // namespace systems::player::links

void player_minimise() { systems::player::minimise(); }
