/*
 * Hosts the handheld's settings app over a darkened, paused level for one of two players. show
 * takes the sprites, starts the stat box and the app and stops the playtime. update then watches
 * for a close key, sends both sliding out and, once the app is no longer busy, lets end give
 * everything back; close ends the same way without the slide. pausePopupShown guards show, update,
 * draw and close, so what show takes is given back once.
 */
#include "systems/overlay/mppausepopup.h"

#include "drune/audio/songs.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/systems/sprites.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"

namespace systems::overlay::mppausepopup {

constinit MpPausePopupState state;

namespace {

namespace settings = scenes::pda::app_settings;
namespace common = scenes::pda::pdacommon;
namespace statbox = scenes::pda::widget_statbox;
namespace fader = drune::systems::fader;

constexpr int32_t kDarken = 153, kDarkenSpeed = 19;
constexpr uint64_t kWindowBanks = uint64_t{1} << 13 | uint64_t{1} << 14;

bool closeRequested() {
    const gameinput::PlayerControls& c = gameinput::controls[settings::settingsAppPlayerId & 1];
    const uint32_t keys = 1u << gameinput::gkPause | 1u << gameinput::gkAbort | 1u << gameinput::gkCancel;
    // Counts a key only on the frame it goes down. One still held from the input that opened the
    // popup is set in both keysNow and keysBefore, so it does not close it again.
    return (c.keysNow & ~c.keysBefore & keys) != 0;
}

void end() {
    state.pausePopupShown = false;
    state.isClosingApp = false;
    fader::fadeExclusions &= ~kWindowBanks;
    drune::systems::sprites::release();
    statbox::destroy(&state.statbox);
    drune::systems::unpause();
    fader::undarkenBgs(kDarkenSpeed);
    savedata::resumePlaytime();
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(610, systems_overlay_mppausepopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_mppausepopup, state)

void open() {
    state.isClosingApp = false;
    scenes::pda::appKind = scenes::pda::pakSettings;
    common::trueAppKind = scenes::pda::pakSettings;
}

void show(int64_t player) {
    if (state.pausePopupShown) return;
    drune::systems::sprites::acquire();
    state.statbox = {};
    statbox::init(&state.statbox, statbox::kHideX, statbox::kHideY, 0, true);
    statbox::showStatbox();
    settings::settingsAppPlayerId = player & 1;
    settings::show(state.transitionStyle);
    fader::darkenBgs(kDarken, kDarkenSpeed);
    state.pausePopupShown = true;
    savedata::pausePlaytime();
}

void update() {
    if (!state.pausePopupShown) return;
    if (state.isClosingApp) {
        // hide only starts the slide, so the app and the sprites must stay until appIsBusy drops;
        // ending here at once would cut the slide short.
        if (!common::appIsBusy) {
            settings::close();
            end();
            return;
        }
    } else if (drune::systems::pauseVal > 0 && closeRequested() && !common::pdaInputLock) {
        state.isClosingApp = true;
        settings::hide(common::ssLeaveUp);
        statbox::hideStatbox();
        drune::audio::setMusicFade(5, 256);
    }
    if (common::appIsBusy) settings::update();
    statbox::update(&state.statbox);
}

void draw() {
    if (!state.pausePopupShown) return;
    statbox::draw(&state.statbox);
    if (common::appIsBusy) settings::draw();
}

void close() {
    // end releases the sprites and unpauses, so running it while hidden would give back what show
    // never took.
    if (!state.pausePopupShown) return;
    settings::close();
    end();
}

}  // namespace systems::overlay::mppausepopup
