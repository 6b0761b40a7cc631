/*
 * Runs story scripts as a coroutine and drives it from a system's update. A script command records
 * what it waits for, as a bit or a timer, and yields; the update resumes the script once nothing
 * holds it. Popups come in pairs: a start function takes an input lock and shows the popup, and
 * the matching end function, passed as its callback, clears the bit and gives the lock back. Locks
 * are counted, so each one taken needs its own release. A script normally ends with its scene,
 * except when it is itself waiting for the scene change.
 */
#include "systems/cutscene.h"

#include <algorithm>

#include "drune/systems/fader.h"
#include "korri/platform.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/cutscene_links.h"
#include "systems/debris.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"

namespace systems::cutscene {

namespace sys = drune::systems;
namespace lcoro = drune::lib::lcoro;
namespace ov = systems::overlay;

// Kept apart from the state so that resetting the state cannot drop a live coroutine; moduleInit()
// releases it on its own.
lcoro::Coro currentScript;
constinit CutsceneState state;

namespace {

constexpr int32_t kDarkAmount = 153;
constexpr int32_t kDarkSpeed = 19;

bool alive() { return currentScript.state != lcoro::csEnded; }
void setBits(uint16_t b) { bools = static_cast<uint16_t>(bools | b); }
void clearBits(uint16_t b) { bools = static_cast<uint16_t>(bools & ~b); }
void lock() { ++links::inputLock(); }
void unlock() { --links::inputLock(); }
// Relies on the dialogue states being numbered in order from sliding in to sliding out.
bool dialogueUp() {
    const uint8_t s = ov::dialogue::state.dialogueState;
    return s >= ov::dialogue::bsSlidingIn && s <= ov::dialogue::bsSlidingOut;
}

void sysUpdate(sys::System*) {
    // This stands before the popup check, so the countdown goes on behind a popup; only a pause
    // holds it.
    if (sys::pauseVal <= 0 && asyncTimer > 0 && --asyncTimer == 0 && asyncCallback) {
        void (*cb)() = asyncCallback;
        // Cleared before the call, so a callback may schedule the next one with after() without
        // losing it.
        asyncCallback = nullptr;
        cb();
    }
    if (bools & kPopupMask) return;
    const int player = static_cast<int>(links::interactorPlayerId() & 1);
    if (ov::dialogue::state.isRevealing) {
        // The press that finishes the reveal is used up here; closing the line takes another.
        if (links::advanceHit(player)) ov::dialogue::skip();
        return;
    }
    if (bools & cbWaitingForAdvance) {
        if (!links::advanceHit(player)) return;
        clearBits(cbWaitingForAdvance);
    } else if (waitTimer > 0) {
        --waitTimer;
        return;
    }
    if (alive()) lcoro::resume(currentScript);
}

void sysClose(sys::System* s) {
    // A script cut off by the scene change is unwound and its stack freed,
    // unless it waits for that change.
    if (!(bools & cbWaitingForSceneChange) && alive()) {
        // Only a suspended coroutine can be unwound. One in another state, such as a script that
        // closes this system from its own body, is just marked as ended.
        if (currentScript.state == lcoro::csSuspended)
            lcoro::release(currentScript);
        else
            currentScript.state = lcoro::csEnded;
    }
    s->procs = nullptr;
    cutsceneSys = nullptr;
}
const char* getName() { return "cutsceneSys"; }
constexpr sys::SystemProcs cutsceneSys_Procs = {.update = sysUpdate, .close = sysClose, .getName = getName};

// The popup protocol's two roads: the box slides out first, or the popup
// starts at once.
template <void (*Start)()>
void afterDialogueHidden() {
    dialogueEnd();
    Start();
}
template <void (*Start)()>
void popupStep(uint16_t bit) {
    // Set before the box slides out rather than when the popup starts, so the popup counts as open
    // during the slide too.
    setBits(bit);
    if (dialogueUp())
        ov::dialogue::hide(afterDialogueHidden<Start>);
    else
        Start();
    lcoro::jield();
}

struct GlassPiece {
    drune::types::Vec2i offset;  // pixels
    drune::types::Vec2i velocity;
};
constexpr GlassPiece kGlass[10] = {
    {{0, 11}, {-384, -281}}, {{-4, 15}, {-384, -128}}, {{-12, 10}, {-512, -332}}, {{-10, 13}, {-576, -153}},
    {{-10, 13}, {0, -25}},   {{0, 11}, {384, -256}},   {{10, 10}, {409, -512}},    {{-4, 15}, {384, -179}},
    {{-12, 10}, {512, -307}}, {{-10, 13}, {576, -76}},
};

}  // namespace

bool scriptInProgress() { return alive() || (bools & cbDialogueOpen); }

void startScript(lcoro::CoroProc body) {
    if (alive()) {
        const bool dialogue = bools & cbDialogueOpen;
        korri::logf("A script started while another ran: the old one ends here (%d input locks%s released).",
                    static_cast<int>(std::max<int16_t>(state.scriptLocks, 0)), dialogue ? " and its dialogue" : "");
        // Only locks taken through lockInput() are counted in scriptLocks; the dialogue's own lock
        // is given back by dialogueEnd(). A script that took two and released none gets two back
        // here, and a negative count is treated as none.
        links::inputLock() -= std::max<int16_t>(state.scriptLocks, 0);
        if (dialogue) dialogueEnd();
        // The old script's wait and its wait for the advance key end with it.
        waitTimer = 0;
        clearBits(cbWaitingForAdvance);
    }
    state.scriptLocks = 0;
    lcoro::init(currentScript, body);
    // Runs the body at once, up to its first yield, before startScript() returns.
    lcoro::resume(currentScript);
}

void lockInput() {
    lock();
    ++state.scriptLocks;
}

void unlockInput() {
    unlock();
    --state.scriptLocks;
}

void yieldSafe() { lcoro::jield(); }

// The update holds the script for that many frames and resumes it on the one after: wait(2) counts
// 2, 1, 0 over two updates and goes on in the third. wait(0) still gives up one frame.
void wait(int16_t frames) {
    waitTimer = frames;
    lcoro::jield();
}

void preSay(uint8_t avatar) {
    // Lines that follow each other while the dialogue is open share a single lock, which
    // dialogueEnd() gives back once.
    if (!(bools & cbDialogueOpen)) {
        setBits(cbDialogueOpen);
        lock();
    }
    ov::setOverlayImpl(ov::okDialogue);
    ov::dialogue::show();
    ov::dialogue::setAvatar(avatar);
    ov::dialogue::clear();
}

void postSay() {
    setBits(cbWaitingForAdvance);
    lcoro::jield();
    if (dialogueUp()) {
        // The lock is held until the box has slid out, but the script does not wait for that and
        // carries on at once.
        ov::dialogue::hide(dialogueEnd);
    } else {
        clearBits(cbDialogueOpen);
        unlock();
    }
}

void dialogueEnd() {
    clearBits(cbDialogueOpen);
    unlock();
}

void waitForSceneChange() {
    setBits(cbWaitingForSceneChange);
    // The update resumes the script every frame, so it yields again until openCutsceneSys() clears
    // the bit in the next scene.
    do lcoro::jield();
    while (bools & cbWaitingForSceneChange);
}

// There is one slot, so a second call replaces the first. The count must be 1 to 32767: zero, or a
// larger value that turns negative in the cast, never fires.
void after(uint16_t frames, void (*proc)()) {
    asyncTimer = static_cast<int16_t>(frames);
    asyncCallback = proc;
}

void giveStart() {
    lock();
    drune::systems::fader::darkenBgs(kDarkAmount, kDarkSpeed);
    ov::showItemPopup(gift, giveEnd);
}

void giveEnd() {
    clearBits(cbItemPopup);
    ov::setOverlayImpl(ov::okDialogue);
    drune::systems::fader::undarkenBgs(kDarkSpeed);
    if (!alive() && !(bools & cbDialogueOpen)) links::collectPickup(gift);
    unlock();
}

void giveNewAppStart() {
    lock();
    drune::systems::fader::darkenBgs(kDarkAmount, kDarkSpeed);
    ov::showNewAppPopup(app, giveNewAppEnd);
}

void giveNewAppEnd() {
    clearBits(cbNewAppPopup);
    ov::setOverlayImpl(ov::okDialogue);
    drune::systems::fader::undarkenBgs(kDarkSpeed);
    unlock();
}

void friendCardStart() {
    lock();
    drune::systems::fader::darkenBgs(kDarkAmount, kDarkSpeed);
    // The friend is saved before the card is shown, so the record does not depend on the popup
    // being closed.
    savedata::addFriend(friendId);
    ov::showFriendPopup(friendId, true, friendCardEnd);
}

void friendCardEnd() {
    clearBits(cbFriendCard);
    ov::setOverlayImpl(ov::okDialogue);
    drune::systems::fader::undarkenBgs(kDarkSpeed);
    unlock();
}

void scorecardStart() {
    lock();
    drune::systems::fader::darkenBgs(kDarkAmount, kDarkSpeed);
    ov::showScorecardPopup(scorecardMinigame, scorecardEnd, bools & cbScorecardCustomScore,
                           scorecardCustomScore, bools & cbScorecardHighScore);
}

void scorecardEnd() {
    clearBits(cbScorecardPopup);
    ov::setOverlayImpl(ov::okDialogue);
    drune::systems::fader::undarkenBgs(kDarkSpeed);
    unlock();
}

void palettePickerStart() {
    setBits(cbPalettePicker);
    lock();
    ov::showPalettePickerPopup(palettePickerEnd);
}

void palettePickerEnd() {
    clearBits(cbPalettePicker);
    ov::setOverlayImpl(ov::okDialogue);
    unlock();
}

void createGlass(drune::types::Vec2f pos) {
    // Offsets are whole pixels and the position is 24.8, hence the 256: an offset of 11 adds 2816.
    // Velocities are passed on as they are.
    for (const GlassPiece& p : kGlass)
        systems::debris::createBouncingGlassDebris({pos.x + p.offset.x * 256, pos.y + p.offset.y * 256}, p.velocity);
}

void give(uint8_t pickupKind) {
    gift = pickupKind;
    // In the inventory at once: the popup only shows it.
    savedata::addPickup(pickupKind);
    popupStep<giveStart>(cbItemPopup);
}

void giveNewApp(uint8_t appId) {
    app = appId;
    // Granted at once; the handheld menu installs it when the player opens it.
    savedata::sav.appsGranted |= static_cast<uint16_t>(1u << appId);
    popupStep<giveNewAppStart>(cbNewAppPopup);
}

void friendCard(uint8_t id) {
    friendId = id;
    popupStep<friendCardStart>(cbFriendCard);
}

void palettePicker() { popupStep<palettePickerStart>(cbPalettePicker); }

void scorecard(uint8_t minigame, bool customScoreMode, int32_t customScore, bool isHighScore) {
    scorecardMinigame = minigame;
    scorecardCustomScore = customScore;
    // Both flags outlive the card, so those of the previous one are cleared before the new ones
    // are set.
    clearBits(cbScorecardCustomScore | cbScorecardHighScore);
    if (customScoreMode) setBits(cbScorecardCustomScore);
    if (isHighScore) setBits(cbScorecardHighScore);
    popupStep<scorecardStart>(cbScorecardPopup);
}

void moduleInit() {
    lcoro::release(currentScript);
    state = {};
}
WENDLE_MODULE(310, systems_cutscene, moduleInit)
WENDLE_MODULE_STATE(systems_cutscene, state)

}  // namespace systems::cutscene

void openCutsceneSys() {
    namespace cs = systems::cutscene;
    auto* s = drune::systems::newSystem<drune::systems::System>(&cs::cutsceneSys_Procs);
    s->order = 200;
    s->flags = drune::systems::sfPausable;
    // A script that waited for this scene goes on with its timers, callback and lock count intact.
    // Otherwise all of that belongs to the old scene and is reset.
    if (cs::bools & cs::cbWaitingForSceneChange) {
        cs::bools = static_cast<uint16_t>(cs::bools & ~cs::cbWaitingForSceneChange);
    } else {
        cs::asyncCallback = nullptr;
        cs::waitTimer = cs::asyncTimer = 0;
        cs::state.scriptLocks = 0;
        cs::bools = static_cast<uint16_t>(cs::bools & ~(cs::cbItemPopup | cs::cbNewAppPopup | cs::cbFriendCard |
                                                         cs::cbWaitingForAdvance | cs::cbDialogueOpen));
    }
    cs::cutsceneSys = s;
    drune::systems::addSystem(s);
}
