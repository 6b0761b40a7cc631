/*
 * Runs the menu scene from its opening fade to the return to the level. Its show step builds the
 * record behind vars with the picker and the stat box, then lets the selected app slide in. A
 * change of app takes two stages in update: the old app slides out, and once appIsBusy has dropped
 * it is closed and the new one is shown. Leaving is a chain of callbacks: the closing fade, the
 * end of the app and the subscene, the fade-in of the level, then the caller's exit procedure.
 */
#include "scenes/pda/pda.h"

#include <algorithm>
#include <cstring>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/sprites.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scenes/pda/app_tasks.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/visuals/vis_pda.h"

namespace scenes::pda {

// The header's names vars, appKind, pdaIsExiting and onExit are references to fields of this
// object, so both spellings reach the same data.
State state;

namespace {

namespace sys = drune::systems;
namespace common = pdacommon;
namespace picker = widget_apppicker;
namespace statbox = widget_statbox;
namespace tiles = korri::kit::obj_tile_manager;
using korri::graphics::gfxPdaLogo;

constexpr int32_t kFadeSpeed = 32;
constexpr int32_t kLogoStep = 384;  // 1.5 pixels a frame
constexpr uint16_t kDisplay = 0x1040;  // sprites on, one-dimensional sprite tiles
constexpr int kLogoTiles = 12, kLogoPieces = 3;
constexpr uint32_t kCharBlockBytes = 0x8000;

// The result is clamped to the target, so the last step may be shorter: from 0 to 1000 by 384 it
// gives 384, 768, 1000.
int32_t stepToward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

bool pressed(const gameinput::PlayerControls& c, gameinput::GameKey k) {
    return ((c.keysNow & ~c.keysBefore) >> k) & 1;
}

// The kind as listed, even for an app that is not installed, where selectedKind gives pakNewApp
// instead. The latter picks the app to run, this one the real icon and the selection to remember.
uint8_t selectedRawKind() {
    const picker::AppPicker& p = vars->picker;
    return p.icons[p.selected].kind;
}
uint8_t selectedKind() { return picker::kind(&vars->picker.icons[vars->picker.selected]); }

// ---- opening

void opened() {
    sys::unpause();
    if (vars) vars->ready = 1;
}
void openingFadeDone() { drune::scenes::deferFn(opened); }

void setUpLogo() {
    const int tile = tiles::allocObjTiles(kLogoTiles, 2);
    const int bank = parts::acquirePal(gfxPdaLogo);
    // Twelve tiles of 32 bytes make 384 bytes, four tiles for each of the three 16 x 16 pieces.
    parts::copyImage(tile, gfxPdaLogo, 0, kLogoTiles * 32);
    common::daviVuLogo = parts::makeObj(parts::kSquare, 1, tile, bank, 3);
    // Where the first app wants it (out of its window's way), from the start.
    common::daviVuLogoPos = common::daviVuLogoPosTarget;
    systems::visuals::vis_pda::applyDaviVuLogoColor();
}

// ---- leaving

void levelBack() {
    sys::unpause();
    // Copied and cleared before the call, so that a procedure registering another one does not
    // have it wiped afterwards. pdaIsExiting is still true while it runs.
    void (*done)() = state.onExit;
    state.onExit = nullptr;
    if (done) done();
    state.pdaIsExiting = false;
}
void levelFadedIn() { drune::scenes::deferFn(levelBack); }

void fadeLevelIn() {
    sys::pause();
    sys::transition::openingFade(kFadeSpeed, levelFadedIn);
}

void leaveMenu() {
    // appKind still names the app that was shown last, even if a switch was under way, because
    // update stops changing it once the exit has begun.
    apps[state.appKind].close();
    drune::scenes::endSubscene();
    drune::scenes::deferFn(fadeLevelIn);
}
void closingFadeDone() { drune::scenes::deferFn(leaveMenu); }

bool exitRequested(const gameinput::PlayerControls& c) {
    return pressed(c, gameinput::gkPause) || gameinput::boundKeyWentDown(gameinput::gkAbort, 0);
}

// ---- the scene

void show() {
    common::disablePDABackgroundSwitching = false;
    sys::sprites::acquire();
    vars = std::make_unique<PdaVars>();
    std::memset(korriGetTileMem(), 0, 3 * kCharBlockBytes);
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDY) = 0;
    openVis_pda_sys();

    picker::init(&vars->picker, common::kPickerShown.x, common::kPickerShown.y, common::trueAppKind);
    statbox::init(&vars->statbox, statbox::kShowX, statbox::kShowY, 0, true);
    app_tasks::resetTaskManagerScrollPosition();

    // The remembered kind was just a request: if it is not listed, the picker falls back to its
    // first icon. Both kinds are therefore read back from the picker.
    state.appKind = selectedKind();
    common::trueAppKind = selectedRawKind();
    common::newApp_trueKindIconFrame = apps[common::trueAppKind].icon;
    common::showDaviVULogo();  // unless the app's window needs its corner
    apps[state.appKind].show(common::ssDropIn);

    // Comes after the app's show, which may have moved the logo's target; the logo starts at that
    // target and so does not slide during the opening.
    setUpLogo();
    sys::pause();
    sys::transition::openingFade(kFadeSpeed, openingFadeDone);
}

void hide() {
    tiles::freeObjTiles(parts::tileOf(common::daviVuLogo));
    parts::releasePal(gfxPdaLogo);
    if (vars) {
        // The picker gives back its tiles and palettes using data held in the record, so this must
        // come before the reset.
        statbox::destroy(&vars->statbox);
        picker::destroy(&vars->picker);
        vars.reset();
    }
    sys::sprites::release();
    if (drune::audio::songPausedOrPausing()) drune::audio::chooseSong();
}

void update() {
    common::daviVuLogoPos.x = stepToward(common::daviVuLogoPos.x, common::daviVuLogoPosTarget.x, kLogoStep);
    common::daviVuLogoPos.y = stepToward(common::daviVuLogoPos.y, common::daviVuLogoPosTarget.y, kLogoStep);
    // The logo above keeps sliding during the exit, while the steps below stand still.
    if (state.pdaIsExiting || !vars) return;

    const gameinput::PlayerControls& c = gameinput::controls[0];
    bool moved = false;
    uint8_t direction = 0;
    if (!common::pdaInputLock) {
        if (pressed(c, gameinput::gkLook)) {
            moved = picker::selectPrevIcon(&vars->picker);
            direction = common::ssEnterLeft;
        } else if (pressed(c, gameinput::gkCharge)) {
            moved = picker::selectNextIcon(&vars->picker);
            direction = common::ssEnterRight;
        }
    }
    // The first press fixes the direction. Presses made while the old app slides out still move
    // the selection but leave the style alone.
    if (moved && !vars->switching) vars->slideDirection = direction;

    picker::update(&vars->picker);

    if (vars->switching) {
        // The selection is read here and not at the key press, so after several presses during one
        // slide just the icon reached last is opened.
        if (!common::appIsBusy) {
            vars->switching = 0;
            apps[state.appKind].close();
            state.appKind = selectedKind();
            common::trueAppKind = selectedRawKind();
            common::newApp_trueKindIconFrame = apps[common::trueAppKind].icon;
            apps[state.appKind].show(vars->slideDirection);
            picker::updatePickerLabelText(&vars->picker);
        }
    } else if (common::newApp_forceSwap) {
        common::newApp_forceSwap = false;
        vars->slideDirection = common::ssDropIn;
        vars->switching = 1;
    } else if (moved) {
        vars->switching = 1;
        // Adding one to an entering style gives the leaving style that moves the same way: for a
        // new app entering from the left (2) the old one leaves to the right (3).
        apps[state.appKind].hide(static_cast<uint8_t>(vars->slideDirection + 1));
        common::playAppChangedSound();
    }

    if (common::appIsBusy) apps[state.appKind].update();
    statbox::update(&vars->statbox);

    if (exitRequested(c) && vars->ready && !common::pdaInputLock) {
        // Makes later updates return early, so that the closing fade is not started twice.
        state.pdaIsExiting = true;
        drune::audio::setMusicFade(5, 256);
        common::playCursorSound(682);
        sys::transition::closingFade(kFadeSpeed, closingFadeDone);
    }
    if (pressed(c, gameinput::gkWeaponSwitch) && !common::disablePDABackgroundSwitching)
        systems::visuals::vis_pda::applyNewBackground();
}

void draw() {
    if (vars) {
        picker::draw(&vars->picker);
        statbox::draw(&vars->statbox);
    }
    if (common::appIsBusy) apps[state.appKind].draw();
    if (drune::objs::objNum < kLogoPieces) return;
    const int32_t x = common::daviVuLogoPos.x >> 8, y = common::daviVuLogoPos.y >> 8;
    OBJ_ATTR piece = common::daviVuLogo;
    for (int i = 0; i < kLogoPieces; ++i) {
        // Piece i starts 4 * i tiles after the first: with first tile 40 the pieces use 40, 44 and
        // 48.
        piece.attr2 = (common::daviVuLogo.attr2 & ~0x7FFu) | ((parts::tileOf(common::daviVuLogo) + 4 * i) & 0x7FF);
        parts::put(piece, x + 16 * i, y);
    }
    if (drune::objs::objNum < kLogoPieces) return;
    for (int i = 0; i < kLogoPieces; ++i) {
        // The same pieces once more with graphics mode 2 in bits 10 and 11, which makes them a
        // window shape instead of a picture. Free entries are counted again above, so that the
        // shape is whole or absent.
        piece.attr0 = (common::daviVuLogo.attr0 & ~0xC00u) | parts::kModeObjWindow;
        piece.attr2 = (common::daviVuLogo.attr2 & ~0x7FFu) | ((parts::tileOf(common::daviVuLogo) + 4 * i) & 0x7FF);
        parts::put(piece, x + 16 * i, y);
    }
}

}  // namespace

constexpr drune::scenes::SceneObj Pda = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Pda)

void setExitCallback(void (*proc)()) { state.onExit = proc; }

void pda_setTrueAppKind(uint8_t kind) {
    // Stored as given even when out of range; just the icon lookup falls back to entry 0.
    common::trueAppKind = kind;
    common::newApp_trueKindIconFrame = apps[kind < kAppCount ? kind : 0].icon;
}

void doPauseSoundAndFadeMusic() {
    drune::audio::playSound(107, 1024, 204, 128);
    if (!app_mediaplayer::mediaPlayerIsPlaying()) drune::audio::setMusicFade(5, 153);
}

void pdaLanguageChanged() {
    if (vars) picker::updatePickerLabelText(&vars->picker);
}

bool isExiting() { return state.pdaIsExiting; }

void moduleInit() {
    // Assigning a fresh state also frees a record still held by vars, without the release steps in
    // hide.
    state = {};
}
WENDLE_MODULE(600, scenes_pda, moduleInit)
WENDLE_MODULE_STATE(scenes_pda, state)

}  // namespace scenes::pda
