#include "systems/player/scripted.h"

#include "actors/chargeshot.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace systems::player {

constinit ScriptedState scripted;

namespace {

constexpr int64_t kHoldToInteract = 19;  // frames of the arrow's fill
constexpr int32_t kHoldSound = 135;
constexpr int32_t kLetGoSound = 136;
constexpr int32_t kInteractSound = 47;
constexpr int32_t kDoorSound = 165;
constexpr int32_t kDoorStepSound = 130;
constexpr int32_t kDoorShutSound = 133;
constexpr int kDoorFrames = 16;
// The door animation's lift of the sprite by frame, pixels.
constexpr int32_t kDoorYOffsets[kDoorFrames] = {0, 0, 0, 0, 0, 0, 0, -5, -10, -16, -16, -16, -16, -11, -5, 0};

bool inputLocked() { return playerinput::inputLock > 0 || playerinput::mpInputLocked(0); }

}  // namespace

void runRight() { scripted.forceRunInf = 1; }
void runLeft() { scripted.forceRunInf = -1; }
void stopRunning() { scripted.forceRunInf = 0; }
bool isRunning() { return scripted.forceRunInf != 0 || state.vel.x != 0; }

bool canInteract() {
    return state.onFloor && !inputLocked() && !playerinput::kIsDown(gameinput::gkLook, 0);
}

void beginEnteringDoor() { state.mode = pmEnteringDoor; }

void playEnterDoor(int64_t extraHeight) {
    restartAnim(akEnterDoor);
    scripted.doorExtraHeight = 0;
    scripted.doorExtraHeightTarget = extraHeight;
    drune::audio::playSound(kDoorSound);
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
}

void updateForcedMovement() {
    scripted.forceRun = scripted.forceRunInf > 0 ? 1 : scripted.forceRunInf < 0 ? -1 : 0;
    if (!inputLocked()) scripted.forceRunInf = 0;
}

bool updateDoorAnimation() {
    if (state.animKind != akEnterDoor) return false;
    const int64_t frame = state.anim.frame;  // the animation's entry
    if (frame > 6 && scripted.doorExtraHeight != scripted.doorExtraHeightTarget)
        scripted.doorExtraHeight += scripted.doorExtraHeight < scripted.doorExtraHeightTarget ? 1 : -1;
    const int32_t lift = frame >= 0 && frame < kDoorFrames ? kDoorYOffsets[frame] : 0;
    state.drawOffset.y = static_cast<int32_t>(lift - scripted.doorExtraHeight);
    if (state.hasShield && state.shieldRegenTimer == 0) breakShield(0, 120, false);  // the shield is put away
    if (drune::anims::frameStarts(state.anim)) {
        if (frame == 6) drune::audio::playSound(kDoorStepSound);
        if (frame == 14) {
            drune::systems::camera::bounceAmount = {0, 1};
            drune::systems::camera::bounceFrame = 0;
            drune::audio::playSound(kDoorShutSound);
        }
    }
    if (animEnded()) state.flags |= pfHidden;
    return true;
}

bool advanceTalkInteraction() {
    actors::Actor* it = state.interactor.get();
    if (!it || (it->flags & actors::afNoInteract) || cutscene::scriptInProgress()) return false;
    world::TalkArrow* arrow = world::arrowFor(0);
    if (!arrow) return false;
    if (!arrow->holding) {
        drune::audio::playSound(kHoldSound);
        arrow->holding = true;
    }
    if (arrow->holdCounter >= kHoldToInteract) {
        drune::audio::playSound(kInteractSound);
        arrow->holding = false;
        arrow->holdCounter = 0;
        if (it->impl->interact) it->impl->interact(it);
        state.interactor = {};
    }
    return true;
}

void cancelTalkInteraction() {
    world::TalkArrow* arrow = world::arrowFor(0);
    if (!arrow || !arrow->holding) return;
    arrow->holding = false;
    drune::audio::playSound(kLetGoSound);
}

void moduleInitScripted() { scripted = {}; }
WENDLE_MODULE(381, systems_player_scripted, moduleInitScripted)
WENDLE_MODULE_STATE(systems_player_scripted, scripted)

}  // namespace systems::player
