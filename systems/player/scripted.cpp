/*
 * Lets scripts and timed sequences take the player over: forced runs and turns, doors, talking,
 * patting, teleporting and the held return to the ship. Most requests are only stored in scripted
 * or as a mode in state, and the per-frame functions act on them later. Forced runs last only
 * while input is locked, because updateForcedMovement drops them as soon as it is free. Several
 * routines take the player's state and fade fields as arguments, with a short overload that binds
 * them to the main player.
 */
#include "systems/player/scripted.h"

#include <cstdlib>

#include "actors/chargeshot.h"
#include "actors/dodarov.h"
#include "actors/playerrudodir.h"
#include "drune/audio.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/playerinput.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"
#include "wendle/toasts.h"

namespace systems::player {

constinit ScriptedState scripted;

namespace {

constexpr int64_t kHoldToInteract = 19;  // frames of the arrow's fill
constexpr int32_t kHoldSound = 135;
constexpr int32_t kLetGoSound = 136;
constexpr int32_t kInteractSound = 47;
constexpr int32_t kDoorSound = 165;  // also the pat-pat's start
constexpr int32_t kPatSound = 106;
constexpr int32_t kPatVolume = 230;
constexpr int32_t kDoorStepSound = 130;
constexpr int32_t kDoorShutSound = 133;
constexpr int kDoorFrames = 16;
// The door animation's lift of the sprite by frame, pixels.
constexpr int32_t kDoorYOffsets[kDoorFrames] = {0, 0, 0, 0, 0, 0, 0, -5, -10, -16, -16, -16, -16, -11, -5, 0};

// The teleport: frames in all, the one that moves the body, the one that
// ends the fade and empties the gun.
constexpr int64_t kTeleportFrames = 16;
// Compared with a timer that counts down from 16, so the body moves on the fourth step and the gun
// is emptied on the fourteenth.
constexpr int64_t kTeleportMoveAt = 12;
constexpr int64_t kTeleportReloadAt = 2;
constexpr int64_t kTeleportReload = 9;
constexpr int64_t kTeleportHitStop = 6;

// Holding the return key: the fade starts, the sparkles begin, the jingle
// starts, the sparkles quicken, the script starts past the last; a refusal
// repeats at its interval.
constexpr int64_t kReturnFadeAt = 30;
constexpr int64_t kReturnSparklesFrom = 31;
constexpr int64_t kReturnJingleAt = 35;
constexpr int64_t kReturnSparklesQuickAfter = 60;
constexpr int64_t kReturnAfter = 119;
constexpr int64_t kRefusalEvery = 60;
constexpr uint32_t kRefusalToastFrames = 100;
constexpr uint16_t kRefusalTextBase = 129;  // + returnToShipMode (2 and 3)

namespace fader = playerpalettes;

// Either lock is enough: the general one or the multiplayer one for player 0.
bool inputLocked() { return playerinput::inputLock > 0 || playerinput::mpInputLocked(0); }

void fade(int32_t alpha, int32_t target, int32_t speed) {
    fader::state.playerFadeColor = fader::kWhite;
    fader::state.playerFadeAlpha = alpha;
    fader::state.playerFadeTarget = target;
    fader::state.playerFadeSpeed = speed;
}

// The halves are whole pixels, so an odd width or height loses half a pixel, just as in
// updateTeleport.
drune::types::Vec2f bodyCentre() {
    return {state.body.x + state.body.w / 2 * 256, state.body.y + state.body.h / 2 * 256};
}

// Only requests the turn, and only if the player faces the other way; takeForcedTurn hands the
// request over.
void turnTo(bool left) {
    if (state.hflip != left) scripted.forceTurn = true;
}

}  // namespace

// left and right are pixel columns for the body's centre. Any facing asked for earlier is cleared,
// so thenFaceRight or thenFaceLeft must be called after this. While the range is active it takes
// precedence over runRight and runLeft.
void runTo(int64_t left, int64_t right) {
    scripted.forceRunToEnabled = true;
    scripted.forceFaceAfterRun = 0;
    scripted.forceRunTo[0] = left;
    scripted.forceRunTo[1] = right;
}
void runRight() { scripted.forceRunInf = 1; }
void runLeft() { scripted.forceRunInf = -1; }
void stopRunning() { scripted.forceRunInf = 0; }
void thenFaceRight() { scripted.forceFaceAfterRun = 1; }
void thenFaceLeft() { scripted.forceFaceAfterRun = -1; }
void faceRight() { turnTo(false); }
void faceLeft() { turnTo(true); }
void turn() { scripted.forceTurn = true; }
void setAim(uint8_t aim) { scripted.forceAim = aim; }
void wobble(int64_t value) { scripted.forceWobble = value; }
void beginFloating() { state.mode = pmFloating; }
void endFloating() { state.mode = pmNormal; }
// Also true while the player is still sliding to a halt, so a script that waits on this continues
// from a standstill.
bool isRunning() { return scripted.forceRunToEnabled || scripted.forceRunInf != 0 || state.vel.x != 0; }

bool canInteract() {
    return state.onFloor && !inputLocked() && !playerinput::kIsDown(gameinput::gkLook, 0);
}

void beginEnteringDoor() { state.mode = pmEnteringDoor; }

// Starts the animation but not the mode, which beginEnteringDoor sets. extraHeight is how many
// more pixels the sprite must rise than the table gives, and it is approached from 0.
void playEnterDoor(int64_t extraHeight) {
    restartAnim(akEnterDoor);
    scripted.doorExtraHeight = 0;
    scripted.doorExtraHeightTarget = extraHeight;
    drune::audio::playSound(kDoorSound);
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
    if (systems::actors::Actor* m = ::actors::dodarov::current()) ::actors::dodarov::playEnterDoor(m);
    if (systems::actors::Actor* f = ::actors::playerrudodir::current()) {
        ::actors::playerrudodir::playEnterDoor(f);
        state.spawnAsRudodir = true;  // the next level starts in this form
    }
}

void beginPatpat() {
    state.mode = pmPatPat;
    restartAnim(akPatPat);
    drune::audio::playSound(kDoorSound);
}

void updateForcedMovement() {
    if (scripted.forceRunToEnabled) {
        // On a level that wraps, the range is met the shorter way round.
        const int64_t worldWidth = world::state.width * 16;
        // The body's centre column, in pixels like the range.
        const int64_t c = (state.body.x >> 8) + state.body.w / 2;
        const int64_t middle = (scripted.forceRunTo[0] + scripted.forceRunTo[1]) / 2;
        // In a level 1600 pixels wide, with the player at 1500 and a range of 40 to 60, the
        // distance of 1450 exceeds 800. The range becomes 1640 to 1660 and the player runs right,
        // over the edge. The shifted range is stored, and is shifted back in the same way once the
        // player's position has wrapped.
        if (std::abs(middle - c) > worldWidth / 2) {
            const int64_t shift = middle > c ? -worldWidth : worldWidth;
            scripted.forceRunTo[0] += shift;
            scripted.forceRunTo[1] += shift;
        }
        // Runs right while left of the range and left while right of it. Both ends count as
        // inside.
        if (scripted.forceRunTo[0] > c) {
            scripted.forceRun = 1;
        } else if (scripted.forceRunTo[1] >= c) {
            scripted.forceRunToEnabled = false;
            scripted.forceRun = 0;
        } else {
            scripted.forceRun = -1;
        }
    } else {
        scripted.forceRun = scripted.forceRunInf > 0 ? 1 : scripted.forceRunInf < 0 ? -1 : 0;
    }
    // Waits until the player has really stopped, so that the turn does not fall into the slide
    // after the run.
    if (scripted.forceRun == 0 && state.vel.x == 0 && scripted.forceFaceAfterRun != 0) {
        turnTo(scripted.forceFaceAfterRun < 0);
        scripted.forceFaceAfterRun = 0;
    }
    // With input free the player is in control again and unfinished runs are forgotten. A script
    // must therefore keep input locked until isRunning is false.
    if (!inputLocked()) {
        scripted.forceRunInf = 0;
        scripted.forceRunToEnabled = false;
    }
}

// Reading clears the request, so each one is delivered once.
bool takeForcedTurn() {
    const bool t = scripted.forceTurn;
    scripted.forceTurn = false;
    return t;
}

// Returns false, changing nothing, unless the door animation is playing. extraHeight belongs to
// the caller and keeps its value between frames.
bool updateDoorAnimation(State& p, int64_t& extraHeight, int64_t extraHeightTarget, void (*putShieldAway)(State&)) {
    if (p.animKind != akEnterDoor) return false;
    const int64_t frame = p.anim.frame;  // the animation's entry
    // Moves 1 pixel per frame, not per animation entry, and only from entry 7, where the table's
    // own lift begins.
    if (frame > 6 && extraHeight != extraHeightTarget) extraHeight += extraHeight < extraHeightTarget ? 1 : -1;
    const int32_t lift = frame >= 0 && frame < kDoorFrames ? kDoorYOffsets[frame] : 0;
    // Up is negative, so both parts raise the sprite: at entry 9 with an extra height of 4 the
    // offset is -16 - 4 = -20.
    p.drawOffset.y = static_cast<int32_t>(lift - extraHeight);
    if (p.hasShield && p.shieldRegenTimer == 0) putShieldAway(p);
    // An entry can last several frames; this keeps the sounds and the camera bounce to its first
    // one.
    if (drune::anims::frameStarts(p.anim)) {
        if (frame == 6) drune::audio::playSound(kDoorStepSound);
        if (frame == 14) {
            drune::systems::camera::bounceAmount = {0, 1};
            drune::systems::camera::bounceFrame = 0;
            drune::audio::playSound(kDoorShutSound);
        }
    }
    // The player stays hidden behind the door once the animation is over.
    if (animEnded(p)) p.flags |= pfHidden;
    return true;
}

bool updateDoorAnimation() {
    return updateDoorAnimation(state, scripted.doorExtraHeight, scripted.doorExtraHeightTarget,
                               [](State&) { breakShield(0, 120, false); });  // the shield is put away
}

// True means that the hold is being handled this frame, including the frame that completes it. The
// counter is only read and reset here, not advanced.
bool advanceTalkInteraction(State& p, int player, int64_t* interactorPlayerId) {
    actors::Actor* it = p.interactor.get();
    if (!it || (it->flags & actors::afNoInteract) || cutscene::scriptInProgress()) return false;
    world::TalkArrow* arrow = world::arrowFor(player);
    if (!arrow) return false;
    if (!arrow->holding) {
        drune::audio::playSound(kHoldSound);
        arrow->holding = true;
    }
    if (arrow->holdCounter >= kHoldToInteract) {
        drune::audio::playSound(kInteractSound);
        // Set before interact is called, so the handler can already tell which player started it.
        if (interactorPlayerId) *interactorPlayerId = player;
        arrow->holding = false;
        arrow->holdCounter = 0;
        if (it->impl->interact) it->impl->interact(it);
        // Clearing the link makes a single hold trigger a single interaction, even if the key
        // stays down.
        p.interactor = {};
    }
    return true;
}

bool advanceTalkInteraction() { return advanceTalkInteraction(state, 0, nullptr); }

// Does nothing unless a hold was under way, so it can be called every frame without repeating the
// sound. holdCounter is left as it is.
void cancelTalkInteraction(int player) {
    world::TalkArrow* arrow = world::arrowFor(player);
    if (!arrow || !arrow->holding) return;
    arrow->holding = false;
    drune::audio::playSound(kLetGoSound);
}

void cancelTalkInteraction() { cancelTalkInteraction(0); }

void updatePatPat(State& p) {
    drune::anims::update(p.anim);
    if (drune::anims::startedEntry(p.anim, 3)) drune::audio::playSound(kPatSound, 1024, kPatVolume);
    if (animEnded(p)) p.mode = pmNormal;
}

void updatePatPat() { updatePatPat(state); }

// Returns true only on the frame that moves the body, so the caller can react to the jump. Normal
// mode comes back one call after the timer has reached 0.
bool updateTeleport(State& p, const FadeFields& fade) {
    if (p.teleportTimer <= 0) {
        p.mode = pmNormal;
        return false;
    }
    --p.teleportTimer;
    if (p.teleportTimer == kTeleportMoveAt) {
        // The destination is a point for the body's centre, not its corner, and the centre ends up
        // 2 pixels below it.
        p.body.x = p.teleportDestination.x - p.body.w / 2 * 256;
        p.body.y = p.teleportDestination.y + 2 * 256 - p.body.h / 2 * 256;
        drune::systems::camera::shake(1024, 128);
        return true;
    }
    if (p.teleportTimer == kTeleportReloadAt) {
        p.ammoCount = 0;
        p.reloadTimer = kTeleportReload;
        fade.alpha = fade.target = fade.speed = 0;
    }
    return false;
}

void updateTeleport() {
    updateTeleport(state, {fader::state.playerFadeColor, fader::state.playerFadeAlpha, fader::state.playerFadeTarget,
                           fader::state.playerFadeSpeed});
}

// Returns true once, on the 120th frame of an unbroken hold; letting go starts the count over.
bool holdToReturnToShip(State& p, int64_t& timer, bool held, const FadeFields& fade) {
    if (!held) {
        // Fades out only if this hold had begun and something is visible, so idle frames do not
        // disturb a fade started elsewhere.
        if (timer > 0 && fade.alpha > 0) {
            fade.target = 0;
            fade.speed = 16;
        }
        timer = 0;
        return false;
    }
    const int64_t t = ++timer;
    // These modes refuse the return. A toast appears after every 60 frames of holding, with text
    // 131 for mode 2 and 132 for mode 3.
    if (p.returnToShipMode >= 2) {
        if (t >= kRefusalEvery) {
            const auto text = static_cast<uint16_t>(kRefusalTextBase + p.returnToShipMode);
            toasts::showToast(kRefusalToastFrames, drune::translations::getText(text), false, toasts::kTagOneOff, 0);
            timer = 0;
        }
        return false;
    }
    if (t == kReturnFadeAt) {
        fade.color = fader::kWhite;
        fade.alpha = 0;
        fade.target = 128;
        fade.speed = 8;
    }
    // A jingle that is already playing is not interrupted.
    if (t == kReturnJingleAt && !drune::audio::jingleSource) drune::audio::playJingle(drune::audio::bgmReturnToShip, 1);
    // Sparkles come at frames 31 and 47, then at 63, 71, 79 and so on up to 119.
    const int64_t every = t > kReturnSparklesQuickAfter ? 8 : 16;
    if (t >= kReturnSparklesFrom && (t - kReturnSparklesFrom) % every == 0) {
        const int32_t noise = drune::utils::nextNoise8();
        // A noise of 0 puts the sparkle 14 pixels left of the centre, and each further step moves
        // it 4 pixels right. Its height is 0 to 12 pixels above the centre.
        const drune::types::Vec2f at = {p.center.x * 256 + noise * 1024 - 3584,
                                        p.center.y * 256 - korri::utils::randomBelow(13) * 256};
        debris::createTeleportEffectDebris(at, -256);
    }
    if (t <= kReturnAfter) return false;
    timer = 0;
    return true;
}

void returnToShipHold() {
    // Binds the fields by reference, so the shared hold routine changes the main player's fade
    // directly.
    const FadeFields fade = {fader::state.playerFadeColor, fader::state.playerFadeAlpha,
                             fader::state.playerFadeTarget, fader::state.playerFadeSpeed};
    if (holdToReturnToShip(state, scripted.returnToShipTimer, playerinput::kIsDown(gameinput::gkWeaponSwitch, 0), fade))
        links::runTeleportToShip();
}

// Resets every pending request, so no forced run, turn or hold outlives the module's start.
void moduleInitScripted() { scripted = {}; }
WENDLE_MODULE(381, systems_player_scripted, moduleInitScripted)
WENDLE_MODULE_STATE(systems_player_scripted, scripted)

// The body's centre to a destination through a white flash: 16 frames,
// moved at the twelfth from the end (updateTeleport).
void teleport(drune::types::Vec2f destination) {
    // Only prepares the teleport; the body stays where it is until updateTeleport moves it.
    // teleportFrom therefore still records the starting point.
    state.mode = pmTeleporting;
    state.teleportLerp = true;
    scripted.teleportFrom = bodyCentre();
    state.teleportDestination = destination;
    state.teleportTimer = kTeleportFrames;
    // Full white at speed 0 does not fade by itself. It lasts until updateTeleport clears it two
    // frames before the timer runs out.
    fade(256, 256, 0);
    state.vel = {};
    drune::systems::camera::hitStop(kTeleportHitStop);
    drune::systems::camera::shake(768, 128);
}

}  // namespace systems::player
