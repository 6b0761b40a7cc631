/*
 * Routes each system call to the module of the one current overlay, and holds the procedures that
 * make a popup current and start it. A pausing popup follows a fixed path: its kind is made
 * current, the systems are paused, the caller's completion is stored in state, and the popup is
 * started with unpauseAndDoCallback as its own completion, which undoes the pause and runs the
 * stored one. The pause key is read after the overlay's update, and leads to a pause popup or
 * through a fade to the menu. The current kind outlives the system, so that the next opening can
 * bring the same overlay back.
 */
#include "systems/overlay.h"

#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/backgrounds/bgnames.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/pda/pda.h"
#include "systems/cutscene.h"
#include "systems/overlay/controlspopup.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/itempopup.h"
#include "systems/overlay/helppopup.h"
#include "systems/overlay/missionspopup.h"
#include "systems/overlay/mppausepopup.h"
#include "systems/overlay/navpanel.h"
#include "systems/overlay/palettepicker.h"
#include "systems/overlay/pausepopup.h"
#include "systems/overlay/popupfront.h"
#include "systems/overlay/scorecard.h"
#include "systems/overlay_links.h"
#include "systems/playerinput.h"

namespace systems::overlay {

State state;

namespace {

namespace sys = drune::systems;

// Valid friend ordinals are 0 to 66.
constexpr int kFriendCount = 67;
constexpr int32_t kMenuFadeSpeed = 32;

bool missionMode() { return savedata::sav.modeFlags & 1; }

// The overlays are modules selected by their kind.
void openKind(uint8_t kind) {
    // okNone and okPausePopup match no branch, so making either current opens nothing here; the
    // pause popup is set up by its show() call in readPauseKey. A new kind needs its branch here
    // and in closeKind, updateKind and drawKind, and in popupShows if it is a popup over a level.
    if (kind == okDialogue)
        dialogue::open();
    else if (kind == okItemPopup)
        itempopup::open(itempopup::wItem);
    else if (kind == okNewAppPopup)
        itempopup::open(itempopup::wNewApp);
    else if (kind == okControlsPopup)
        controlspopup::open(0);
    else if (kind == okNavPanel)
        navpanel::open();
    else if (kind == okMpPausePopup)
        mppausepopup::open();
    else if (kind == okScorecard)
        scorecard::open(false);
    else if (kind == okMissionsPopup)
        missionspopup::open();
    else if (kind == okPalettePicker)
        palettepicker::open();
    else if (kind == okHelpPopup)
        helppopup::open();
    else if (kind == okFriendPopup)
        friendpopup::open(true, false);
}

// Unlike openKind this has a branch for the pause popup. okNone matches nothing, so closing with
// no overlay up does nothing.
void closeKind(uint8_t kind) {
    if (kind == okDialogue)
        dialogue::close();
    else if (kind == okItemPopup)
        itempopup::close(itempopup::wItem);
    else if (kind == okNewAppPopup)
        itempopup::close(itempopup::wNewApp);
    else if (kind == okControlsPopup)
        controlspopup::close();
    else if (kind == okNavPanel)
        navpanel::close();
    else if (kind == okPausePopup)
        pausepopup::close();
    else if (kind == okMpPausePopup)
        mppausepopup::close();
    else if (kind == okScorecard)
        scorecard::close();
    else if (kind == okMissionsPopup)
        missionspopup::close();
    else if (kind == okPalettePicker)
        palettepicker::close();
    else if (kind == okHelpPopup)
        helppopup::close();
    else if (kind == okFriendPopup)
        friendpopup::close();
}

void updateKind(uint8_t kind) {
    // The kind is a copy taken by sysUpdate, so at most one module is updated in a frame, even if
    // that module's update makes another overlay current.
    if (kind == okDialogue)
        dialogue::update();
    else if (kind == okItemPopup)
        itempopup::update(itempopup::wItem);
    else if (kind == okNewAppPopup)
        itempopup::update(itempopup::wNewApp);
    else if (kind == okControlsPopup)
        controlspopup::update();
    else if (kind == okNavPanel)
        navpanel::update();
    else if (kind == okPausePopup)
        pausepopup::update();
    else if (kind == okMpPausePopup)
        mppausepopup::update();
    else if (kind == okScorecard)
        scorecard::update();
    else if (kind == okMissionsPopup)
        missionspopup::update();
    else if (kind == okPalettePicker)
        palettepicker::update();
    else if (kind == okHelpPopup)
        helppopup::update();
    else if (kind == okFriendPopup)
        friendpopup::update();
}

// What a player asks of the pause key this frame: gkPause newly pressed, or
// the keyboard key bound to gkAbort gone down.
bool abortKeyWentDown(int player) { return gameinput::boundKeyWentDown(gameinput::gkAbort, player); }
// Takes only the frame in which the key goes down: a bit set now and clear before passes, while a
// held key is set in both and is masked out.
bool pauseKeyHit(int player) {
    const gameinput::PlayerControls& c = gameinput::controls[player];
    return ((c.keysNow & ~c.keysBefore) >> gameinput::gkPause) & 1;
}

// A request made while any of these holds is dropped, not kept for later. The pauseVal test also
// keeps the key from opening a menu over a popup that has paused the systems, and the transition
// test covers the fade that leads to the menu.
bool pauseBlocked() {
    const auto status = drune::scenes::status;
    return systems::playerinput::inputLock > 0 || systems::cutscene::scriptInProgress() ||
           status == drune::scenes::ssSubscene || status == drune::scenes::ssEndSubscene || sys::pauseVal > 0 ||
           sys::transition::transitionSys != nullptr || scenes::pda::isExiting() ||
           links::playerMode() == links::kPlayerDead || state.pausingDisabled;
}

// Shared by the two pause popups. The way into the menu makes the first two calls itself and
// leaves out the music fade set here.
void pauseWithMusicDown() {
    sys::pause();
    scenes::pda::doPauseSoundAndFadeMusic();
    drune::audio::setMusicFade(5, 76);
}

// Runs when the closing fade ends. It takes back the pause that readPauseKey made before the fade,
// and clears the current overlay before the subscene begins, since a kind left current would be
// opened again by the next openOverlaySys.
void enterMenu() {
    sys::unpause();
    setOverlayImpl(okNone);
    drune::scenes::beginSubscene(&scenes::pda::Pda);
}

void readPauseKey() {
    // Kept apart from the request because it also decides, further down, which app the menu starts
    // on.
    const bool abort0 = abortKeyWentDown(0);
    const bool request[2] = {pauseKeyHit(0) || abort0, pauseKeyHit(1) || abortKeyWentDown(1)};
    if (!request[0] && !request[1]) return;
    if (pauseBlocked()) return;
    if (links::isMultiplayerMode()) {
        pauseWithMusicDown();
        setOverlayImpl(okMpPausePopup);
        // The popup goes to player 1 only when that player alone asked; if both press in the same
        // frame it goes to player 0.
        mppausepopup::show(request[1] && !request[0] ? 1 : 0);
        links::hideCounter();
    } else if (missionMode()) {
        pauseWithMusicDown();
        setOverlayImpl(okPausePopup);
        pausepopup::show();
        links::showFrogAppleCounter();
        links::hideCounter();
    } else {
        // Only player 0's abort key selects the settings app; the pause key leaves the menu's app
        // choice as it was.
        if (abort0) scenes::pda::pda_setTrueAppKind(scenes::pda::kAppSettings);
        sys::pause();
        scenes::pda::doPauseSoundAndFadeMusic();
        // Play stays paused for the whole fade; enterMenu is what releases it, so the two must be
        // changed together.
        sys::transition::closingFade(kMenuFadeSpeed, enterMenu);
    }
}

// Whether the current overlay is a popup on the screen over a level (from
// the frame its layer comes on to the frame it goes off). The world map's
// location panel is no such popup: it stands over the map, not a level, and
// its emblems and badges are sprites of the engine's list that stand on it.
bool popupShows() {
    // The range tests below rely on the order of each popup's state values: everything from the
    // first visible state to the last counts as shown. A state added to one of those enums must be
    // placed with this in mind.
    const uint8_t kind = state.currentOverlay;
    if (kind == okItemPopup || kind == okNewAppPopup) {
        const uint8_t s = itempopup::state.popups[kind == okItemPopup ? itempopup::wItem : itempopup::wNewApp].state;
        return s >= itempopup::psSlidingIn && s <= itempopup::psSlidingOut;
    }
    if (kind == okFriendPopup)
        return friendpopup::state.popupState >= friendpopup::psLoadCard &&
               friendpopup::state.popupState <= friendpopup::psLeaving;
    if (kind == okHelpPopup)
        return helppopup::state.popupState >= helppopup::psShowing && helppopup::state.popupState <= helppopup::psSlidingDown;
    if (kind == okPalettePicker)
        return palettepicker::state.pickerState >= palettepicker::psShowing &&
               palettepicker::state.pickerState <= palettepicker::psSlidingOut;
    if (kind == okScorecard)
        return scorecard::state.popupState >= scorecard::psReady && scorecard::state.popupState <= scorecard::psMovingOut;
    if (kind == okControlsPopup)
        return controlspopup::state.popupState >= controlspopup::psSlidingIn &&
               controlspopup::state.popupState <= controlspopup::psSlidingOut;
    if (kind == okMissionsPopup)
        return missionspopup::state.popupState >= missionspopup::psRising &&
               missionspopup::state.popupState <= missionspopup::psSinking;
    if (kind == okPausePopup) return pausepopup::state.pausePopupShown;
    if (kind == okMpPausePopup) return mppausepopup::state.pausePopupShown;
    // No overlay, the dialogue box and the location panel end up here.
    return false;
}

void drawKind() {
    if (state.currentOverlay == okDialogue)
        dialogue::draw();
    else if (state.currentOverlay == okItemPopup)
        itempopup::draw(itempopup::wItem);
    else if (state.currentOverlay == okNewAppPopup)
        itempopup::draw(itempopup::wNewApp);
    else if (state.currentOverlay == okControlsPopup)
        controlspopup::draw();
    else if (state.currentOverlay == okNavPanel)
        navpanel::draw();
    else if (state.currentOverlay == okPausePopup)
        pausepopup::draw();
    else if (state.currentOverlay == okMpPausePopup)
        mppausepopup::draw();
    else if (state.currentOverlay == okScorecard)
        scorecard::draw();
    else if (state.currentOverlay == okMissionsPopup)
        missionspopup::draw();
    else if (state.currentOverlay == okPalettePicker)
        palettepicker::draw();
    else if (state.currentOverlay == okHelpPopup)
        helppopup::draw();
    else if (state.currentOverlay == okFriendPopup)
        friendpopup::draw();
}

void sysDraw(sys::System*) {
    popupfront::beginOwn();
    drawKind();
    // Asked after drawing, so the answer reflects any state change made by the popup's draw.
    popupfront::endOwn(popupShows());
}

void sysUpdate(sys::System*) {
    // The overlay goes first, so a pause popup opened by the key below gets its first update in
    // the next frame.
    updateKind(state.currentOverlay);
    readPauseKey();
}

void sysClose(sys::System*) { overlaySys_Procs_close(); }

void sysSuspend(sys::System*) {}  // no overlay keeps anything to set aside

void sysResume(sys::System*) {
    if (state.currentOverlay == okDialogue) dialogue::resume();
}

const char* getName() { return "overlaySys"; }

}  // namespace

const sys::SystemProcs overlaySys_Procs = {
    .draw = sysDraw, .update = sysUpdate, .close = sysClose, .suspend = sysSuspend, .resume = sysResume, .getName = getName};

void setOverlayImpl(uint8_t kind) {
    // Rejected before anything is closed, so a bad kind leaves the present overlay up.
    if (kind > kLastOverlayKind) {
        korri::logf("setOverlayImpl: no overlay kind %u", static_cast<unsigned>(kind));
        return;
    }
    // Showing a kind that is already current therefore neither closes nor reopens its module; the
    // show procedures go on to set it up again.
    if (kind == state.currentOverlay) return;
    closeKind(state.currentOverlay);
    openKind(kind);
    // Written last: while the old kind closes and the new one opens, state still names the old
    // one.
    state.currentOverlay = kind;
}

void unpauseAndDoCallback() {
    // Unpausing comes before the completion, because a completion may show another pausing popup,
    // whose pause must not be undone here.
    sys::unpause();
    if (Proc done = state.overlayCallback) {
        // Forgotten before it runs: the completion may store a new one by showing the next popup,
        // and clearing afterwards would lose that.
        state.overlayCallback = nullptr;
        done();
    }
}

void showItemPopup(uint8_t pickupKind, Proc completion) {
    // Must come before the pause and before the completion is stored. Closing the previous popup
    // can run unpauseAndDoCallback, which would otherwise consume the new completion and lift the
    // new pause.
    setOverlayImpl(okItemPopup);
    sys::pause();
    // In the second character's missions the panel has no menu hint (and the
    // fruit's picture is a frog apple).
    itempopup::setItem(pickupKind, missionMode() ? korri::backgrounds::bgItemPopupNewNostart
                                                 : korri::backgrounds::bgItemPopupNew,
                       pickups::pictureOf(pickupKind));
    state.overlayCallback = completion;
    itempopup::show(itempopup::wItem, unpauseAndDoCallback);
}

void showFriendPopup(uint8_t friendOrdinal, bool newFriend, Proc completion) {
    if (friendOrdinal >= kFriendCount) {
        korri::logf("showFriendPopup: no friend %u", static_cast<unsigned>(friendOrdinal));
        // The completion still runs, so a caller waiting on the popup carries on; nothing has been
        // paused or switched yet.
        if (completion) completion();
        return;
    }
    setOverlayImpl(okFriendPopup);
    sys::pause();
    state.overlayCallback = completion;
    friendpopup::setFriend(friendOrdinal, newFriend);
    friendpopup::show(unpauseAndDoCallback);
}

void showNavPanel(uint8_t location) {
    setOverlayImpl(okNavPanel);
    navpanel::show(location);
}

void showScorecardPopup(uint8_t minigame, Proc completion, bool customScoreMode, int64_t customScore,
                        bool isHighScore) {
    setOverlayImpl(okScorecard);
    sys::pause();
    state.overlayCallback = completion;
    scorecard::show(minigame, scorecard::dirUpwards, unpauseAndDoCallback, customScoreMode, customScore, isHighScore);
}

void showPalettePickerPopup(Proc completion) {
    // The completion goes straight to the picker, so overlayCallback is left alone and nothing is
    // paused; the controls and missions popups work the same way.
    setOverlayImpl(okPalettePicker);
    palettepicker::show(completion);
}

void showNewAppPopup(uint8_t appKind, Proc completion) {
    setOverlayImpl(okNewAppPopup);
    sys::pause();
    itempopup::setApp(appKind);
    state.overlayCallback = completion;
    itempopup::show(itempopup::wNewApp, unpauseAndDoCallback);
}

void showControlsPopup(Proc completion) {
    setOverlayImpl(okControlsPopup);
    controlspopup::show(completion);
}

void showMissionsPopup(Proc confirm, Proc cancel) {
    setOverlayImpl(okMissionsPopup);
    missionspopup::show(confirm, cancel);
}

void showHelpPopup(int64_t message, int64_t player, Proc completion) {
    setOverlayImpl(okHelpPopup);
    sys::pause();
    state.overlayCallback = completion;
    // The message and player reach the popup through its variables, not as arguments, so they are
    // set before show().
    helppopup::helpMessageId = message;
    helppopup::helpPlayerId = player;
    helppopup::show(unpauseAndDoCallback);
}
void overlaySys_Procs_close() {
    // The module is closed but currentOverlay keeps its value, which is how the next scene knows
    // what to reopen.
    closeKind(state.currentOverlay);
    if (state.overlaySys) state.overlaySys->procs = nullptr;
    state.overlaySys = nullptr;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay, moduleInit)
WENDLE_MODULE_STATE(systems_overlay, state)

}  // namespace systems::overlay

void openOverlaySys() {
    namespace ov = systems::overlay;
    auto* s = drune::systems::newSystem<drune::systems::System>(&ov::overlaySys_Procs);
    s->order = 180;
    // Popups that pause the systems still need their updates and draws to slide out and unpause,
    // so this system must not be pausable itself.
    s->flags = 0;
    // A script that took the pause key away may not have run to its end
    // (the player died or the game was reloaded first): a new scene gives
    // it back.
    if (ov::state.pausingDisabled) korri::log("Pausing was still disabled; a new scene enables it again.");
    ov::state.pausingDisabled = false;
    ov::state.overlaySys = s;
    // Calls openKind directly, because setOverlayImpl would return at once for a kind that is
    // already current.
    ov::openKind(ov::state.currentOverlay);
    drune::systems::addSystem(s);
    ov::popupfront::open();
}
