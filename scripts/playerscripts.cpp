/*
 * Plays the hero's return to the ship as one coroutine and ends it with a scene change. Input is
 * locked first, then a toast, a burst and the capture effect cover the moment the hero is hidden,
 * and the game state changes only after the fade out has been given time to run. The return mode
 * then picks the path: the lunar mine restarts the spawn level, while other modes move the save
 * point to the ship and go there. Both paths finish in leave().
 */
#include "scripts/playerscripts.h"

#include "actors/captureeffect.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxnames.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/altars.h"
#include "systems/lunarmine.h"
#include "systems/player.h"
#include "toasts.h"

namespace scripts::playerscripts {

namespace {

namespace player = systems::player;

constexpr uint16_t kToastFrames = 100;
constexpr uint16_t kFirstToast = txtReturnToShip;  // + the level's return mode
constexpr uint8_t kLunarMine = 1;
constexpr uint16_t kTeleportSound = 156;
constexpr int32_t kFadeSpeed = 8;

// Both endings: the player free again, the sounds cut at the scene change,
// a plain fade into the next scene.
void leave() {
    steps::unlockInput();
    drune::scenes::cancelSfxOnSceneChange = true;
    drune::systems::transition::transitionKind = drune::systems::transition::tkFade;
}

}  // namespace

void heroCaptureEffect() {
    const player::State& p = player::state;
    // The centre is in pixels and the effect wants 24.8 fixed point, so pixel 100 is passed as
    // 25600.
    actors::captureeffect::createCaptureEffect(korri::graphics::gfxCaptureHero, {p.center.x * 256, p.center.y * 256},
                                               player::animGraphicFrame(), p.hflip);
}

void restartLevel(int32_t level) {
    // A level outside the table sets no scene here, but leave() still runs and frees the player.
    if (level >= 0 && level < output::scenes::kLevelScenes) drune::scenes::setScene(output::scenes::scenesByLevelId[level]);
    leave();
}

void TeleportToShip(drune::lib::lcoro::Coro&) {
    // Copied before the waits, so the toast and the branch after the fade use the same mode.
    const auto mode = static_cast<uint8_t>(player::state.returnToShipMode);
    steps::lockInput();
    toasts::showToast(kToastFrames, drune::translations::getText(static_cast<uint16_t>(kFirstToast + mode)), false,
                      toasts::kTagOneOff, 0);
    steps::teleportBurst(player::state.center);
    steps::sound(kTeleportSound);
    heroCaptureEffect();
    player::state.flags = static_cast<uint8_t>(player::state.flags | player::pfHidden);
    steps::wait(30);
    steps::fadeOut(0, kFadeSpeed);
    steps::wait(32);
    systems::altars::itemTaken = false;
    if (mode == kLunarMine) {
        systems::lunarmine::setLunarPenPlayerMissedQuota();
        restartLevel(player::state.spawnLevel);
        return;
    }
    player::setStateAll();
    player::setSavePoint(static_cast<int32_t>(savedata::sav.shipPoint));
    steps::goToLevelPoint(static_cast<int32_t>(savedata::sav.shipPoint));
    player::state.flags = static_cast<uint8_t>(player::state.flags & ~player::pfHidden);
    leave();
}

}  // namespace scripts::playerscripts
