/*
 * Runs the title scene as a state machine stepped once a frame. The update first moves eased
 * positions and fades toward their targets, then tests whether they have arrived and picks the
 * next state. Menu actions and popup callbacks steer it by setting new targets, the state and the
 * procedure kept in onFadeOut, which starts play or opens another screen once the fader reaches
 * black. The functions share the record behind vars, made by show and freed by hide, and the
 * active save file, which has to be chosen before it is loaded or reset.
 */
#include "scenes/newtitle.h"

#include <array>
#include <string>

#include "accolades.h"
#include "configprocs.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/input.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "main.h"
#include "missions.h"
#include "output/scenes/switches.h"
#include "planets.h"
#include "savedata.h"
#include "scenes/frontend_links.h"
#include "scenes/newtitle_parts.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/overlay.h"
#include "systems/playerpalettes.h"
#include "systems/overlay/controlspopup.h"
#include "systems/overlay/missionspopup.h"
#include "tasks.h"
#include "utils.h"

namespace scenes::newtitle {

// constinit makes the compiler reject a start value that would need code at start-up, so the
// references vars and onFadeOut in the header point at a finished object from the beginning.
constinit State state;

// The key sequences, typed while the Look key is held (with the default
// bindings Look sits on the handheld's L, whose own presses are ignored):
//   hyperbeam  Right Up Left Down Right Up Left Down A      (two turns, then fire)
//   hidden     Left Left Right Right B Up Down Up Down A Start
//   debug      Down A B Up Down A B Up Left Right Select
// Each twin is the same sequence with A and B exchanged.
namespace {
using korri::input::KeyIndex;
// L is the Left direction in these tables, not the handheld's L, which is kiL and is masked out in
// matchSequences.
constexpr uint8_t A = korri::input::kiA, B = korri::input::kiB, Sel = korri::input::kiSelect,
                  St = korri::input::kiStart, R = korri::input::kiRight, L = korri::input::kiLeft,
                  U = korri::input::kiUp, D = korri::input::kiDown;
// Each key is judged by its original value, so an A that became B is not turned back. The hidden
// sequence's Left Left Right Right B Up Down Up Down A Start becomes Left Left Right Right A Up
// Down Up Down B Start.
template <size_t N>
constexpr std::array<uint8_t, N> twin(const uint8_t (&keys)[N]) {
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = keys[i] == A ? B : keys[i] == B ? A : keys[i];
    return out;
}
}  // namespace

// These are const integer arrays with constant initialisers, which is what lets the constexpr
// twins below read them during compilation. They must stay defined ahead of the twins.
const uint8_t hyperbeamCheatCode[9] = {R, U, L, D, R, U, L, D, A};
const uint8_t ferretCheatCode[11] = {L, L, R, R, B, U, D, U, D, A, St};
const uint8_t debugCheatCode[11] = {D, A, B, U, D, A, B, U, L, R, Sel};
namespace {
constexpr auto kHyperbeamTwin = twin(hyperbeamCheatCode);
constexpr auto kFerretTwin = twin(ferretCheatCode);
constexpr auto kDebugTwin = twin(debugCheatCode);
}  // namespace
// A plain array cannot be initialised from a std::array, so the elements are copied by name. When
// a sequence changes length, extend this list too, since elements left out would silently be zero,
// and change the lengths in the header and in matchSequences.
const uint8_t hyperbeamCheatCodeAlt[9] = {kHyperbeamTwin[0], kHyperbeamTwin[1], kHyperbeamTwin[2],
                                          kHyperbeamTwin[3], kHyperbeamTwin[4], kHyperbeamTwin[5],
                                          kHyperbeamTwin[6], kHyperbeamTwin[7], kHyperbeamTwin[8]};
const uint8_t ferretCheatCodeAlt[11] = {kFerretTwin[0], kFerretTwin[1], kFerretTwin[2], kFerretTwin[3],
                                        kFerretTwin[4], kFerretTwin[5], kFerretTwin[6], kFerretTwin[7],
                                        kFerretTwin[8], kFerretTwin[9], kFerretTwin[10]};
const uint8_t debugCheatCodeAlt[11] = {kDebugTwin[0], kDebugTwin[1], kDebugTwin[2], kDebugTwin[3],
                                       kDebugTwin[4], kDebugTwin[5], kDebugTwin[6], kDebugTwin[7],
                                       kDebugTwin[8], kDebugTwin[9], kDebugTwin[10]};

namespace {

namespace fader = drune::systems::fader;
namespace camera = drune::systems::camera;
using gameinput::GameKey;

// Sounds of the menus.
constexpr drune::audio::Sfx kSfxErased = 46, kSfxCursor = 47, kSfxHyperbeam = 35, kSfxDebug = 86,
                            kSfxBack = 166, kSfxConfirm = 168;

constexpr uint16_t kFlashColour = 0x7F7F;     // the take-off flash
constexpr uint16_t kNoFlashColour = 0x5D4D;   // its calm stand-in with flashing off
constexpr uint16_t kObj1d = 0x0040, kShowBg3 = 0x0800, kShowObj = 0x1000;
constexpr int kMissionCount = missions::kMissionCount;

// Dereferences vars without a test, so it may be used only between show and hide. Functions that
// can be reached without the scene's record test vars themselves.
NewTitleVars& v() { return *vars; }

// Tells whether the key went down in this frame: bits set now and clear before. With keysNow 0b101
// and keysBefore 0b001 only 0b100 remains, so key 2 is a hit and key 0, still held, is not. The
// shift binds tighter than the final & 1.
bool hit(GameKey key) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    return (c.keysNow & ~c.keysBefore) >> key & 1;
}
bool held(GameKey key) { return gameinput::controls[0].keysNow >> key & 1; }
bool repeated(KeyIndex k) { return gameinput::menukeyRepeated(k, 0); }
void sound(drune::audio::Sfx sfx) { drune::audio::playSound(sfx); }

void log(const std::string& line) { korri::log(line); }

int activeFile() { return tabFile(v().selectedTab); }

// ---------------------------------------------------------------- summaries

void fillSummary(int file, TitleSaveSummary& s) {
    using namespace savedata;
    // The values come from the save data now in memory, so the caller must have loaded the file
    // first. Clearing the summary matters because frogApples is added up below rather than
    // assigned.
    s = {};
    const bool twoPlayer = file == kTwoPlayerFile;
    if (twoPlayer) {
        s.locationText = txtMissionsCount;
        s.missionsCleared = missions::countTotalMissionsCleared();
        s.pawstarsFound = missions::countTotalPawstarsFound();
        s.percent = missions::getTotalMissionProgress();
    } else {
        // A save point beyond the table gives level -1, and a level outside its range gives planet
        // -1, so neither table is read out of bounds. planetName then receives that -1.
        const uint16_t point = getSavePoint();
        const int64_t level = point < systems::levels::kLevelPointCount ? systems::levels::levelPointLevels[point] : -1;
        const int64_t planet = level >= 0 && level < systems::levels::kLevelCount ? systems::levels::levelPlanets[level] : -1;
        s.locationText = planets::planetName(planet);
        s.percent = tasks::getCompletionPct();
    }
    s.playTime = getPlaytime();
    s.friends = sav.friendCount;
    s.playerPalette = sav.playerPalette;
    s.secondPalette = sav.player2Palette;
    // The slice includes its last bit: first 10 and last 12 would test three pickups, each adding
    // 0 or 1.
    for (unsigned k = tasks::frogappleSlice.first; k <= tasks::frogappleSlice.last; ++k)
        s.frogApples += testBit(sav.pickupHave, k);
    s.playerState = loadPlayerState();
}

// Loads the used files one after another over the same save record. Afterwards the active index
// and the record belong to the last used file, not to the selected tab, which is why the menu
// actions take their file and load or reset it again. titleSaves has five places, so kFileCount
// must not exceed 5. An empty file keeps a zeroed summary.
void fillSummaries() {
    for (int file = 0; file < savedata::kFileCount; ++file) {
        TitleSaveSummary& s = v().titleSaves[file];
        s = {};
        if (savedata::lastSlot[file] == savedata::kEmptySlot) continue;
        savedata::activeSavFileIndex = file;
        savedata::load();
        fillSummary(file, s);
    }
}

// ---------------------------------------------------------------- starting play

// The save file of the tab becomes the active one.
void takeFile(int file) {
    savedata::activeSavFileIndex = file;
    log("Slot " + std::to_string(file));
}

// Runs at black after the take-off, on the file that continueGame loaded. The play clock resumes
// only here, so the take-off is not counted. The hyperbeam step reads the unlock flag in the
// scene's record, so it has to come before the jump out of the scene.
void continueStory() {
    savedata::resumePlaytime();
    if (savedata::opts.difficulty == 0) savedata::sav.easyModeMark = 1;
    links::forgetShards();
    applyHyperbeamCode();
    goToSavePoint();
    savedata::giveAnyMissedAchievements();
}

void newGameStory() {
    links::forgetShards();
    applyHyperbeamCode();
    firstNewGameScene();
}

// Runs at black, after the popup has left the chosen mission and level in its own variables. The
// clock and the shards restart from zero, so nothing carries over from a mission played earlier on
// this file.
void missionStart() {
    namespace mp = systems::overlay::missionspopup;
    savedata::resetPlaytime();
    savedata::resumePlaytime();
    links::forgetShards();
    accolades::resetAccolades();
    savedata::sav.shards = 0;
    if (savedata::isMainCampaign()) korri::platform::setIntStat("STA_CURRENTSHARDS", 0);
    savedata::sav.totummyFlags = 0;
    missions::beginMission(mp::selectedMultiplayerMission);
    goToLevel(static_cast<int32_t>(mp::selectedMultiplayerLevel));
}

// The ship leaves: the movers go to their take-off places and the logo dims.
void startTakeoff() {
    look::toTakeoffPositions();
    v().logoBlendTarget = 0;
}

// Called in the frame of the confirming key press, because mpBegin asks the keyboard about that
// very press to decide on keyboard-only input. The popup itself opens later, from tsMissionsFade.
void toMissions() {
    mpBegin(false);
    v().menuFadeTarget = 0;
    v().state = tsMissionsFade;
    v().cardTarget = kCardHidePos;
}

// whenBlack waits in onFadeOut through four states: the menu fades, the ship flies to its place,
// the take-off plays, and tsFadingOut finally runs it. Nothing on that path may overwrite
// onFadeOut.
void toShip(Proc whenBlack) {
    v().state = tsGameStartFade;
    v().logoTarget = kLogoHidePos;
    v().menuFadeTarget = 0;
    v().cardTarget = kCardHidePos;
    onFadeOut = whenBlack;
}

// Back to the main menu from the options, the controls or the missions popup.
void backToMain() {
    // Sets only the list and the targets, not the state: the caller has to choose tsMenuFadeIn, or
    // the finished fade would never lead to tsMenu.
    NewTitleVars& t = v();
    menu::buildMain();
    t.menuFadeTarget = 256;
    look::setStars(kStarsSemi);
    t.cardTarget = kCardShowPos;
    t.logoTarget = kLogoShowPos;
    t.refreshCard = true;
    look::renderEraseTexts();
}

// Leaves for another screen through a fade to black.
void fadeAwayTo(Proc whenBlack, int32_t speed) {
    v().state = tsFadingOut;
    fader::fadeOut(speed, 0, false);
    onFadeOut = whenBlack;
}

// ---------------------------------------------------------------- key sequences

void onHyperbeam() {
    // The unlock is only a flag in the scene's record and is lost when the title closes.
    // applyHyperbeamCode carries it into the save when play starts. The early return keeps the
    // sound from repeating if the sequence is typed again.
    if (v().hyperbeamUnlocked) return;
    v().hyperbeamUnlocked = true;
    drune::audio::duckSong(128, 30, 4);
    sound(kSfxHyperbeam);
}

void onFerret() {
    drune::audio::playJingle(drune::audio::bgmMinigameARank, 1);
    fadeAwayTo(goToFerret, 4);
}

void onDebug() {
    if (v().debugUnlocked) return;
    drune::audio::duckSong(128, 30, 4);
    sound(kSfxDebug);
    v().debugUnlocked = true;
}

void matchSequences() {
    using korri::input::keyCurrState, korri::input::keyPrevState;
    // Keeps only keys that went down in this frame. Without the mask, pressing L to hold Look
    // would itself be passed on as a key of the sequence.
    const uint16_t hits = keyCurrState & ~keyPrevState & ~(1u << korri::input::kiL);
    // Frames without a new press leave before the counters are touched, so pauses between keys do
    // not disturb a sequence.
    if (!hits) return;
    // Each sequence and each twin has its own counter, places 0 to 5 of codeProgress. Sharing one
    // would let a press that fits one sequence disturb the progress of another.
    int64_t* p = v().codeProgress;
    drune::utils::checkCheatCode(hyperbeamCheatCode, 9, hits, &p[0], onHyperbeam);
    drune::utils::checkCheatCode(ferretCheatCode, 11, hits, &p[1], onFerret);
    drune::utils::checkCheatCode(debugCheatCode, 11, hits, &p[2], onDebug);
    drune::utils::checkCheatCode(hyperbeamCheatCodeAlt, 9, hits, &p[3], onHyperbeam);
    drune::utils::checkCheatCode(ferretCheatCodeAlt, 11, hits, &p[4], onFerret);
    drune::utils::checkCheatCode(debugCheatCodeAlt, 11, hits, &p[5], onDebug);
}

// ---------------------------------------------------------------- per state

void updateMenu() {
    NewTitleVars& t = v();
    look::dropNoticeAtKey();
    look::takeToastNotice(kNoticeMain);
    // Holding Look keeps the keys away from the menu below. Otherwise the A and Start that end the
    // hidden sequence would also choose the selected row.
    if (held(gameinput::gkLook)) {
        matchSequences();
        return;
    }
    if (t.eraseMode && (hit(gameinput::gkCancel) || hit(gameinput::gkAbort))) {
        menu::buildMain();
        t.eraseMode = false;
        sound(kSfxBack);
        return;
    }
    if (hit(gameinput::gkConfirm) || hit(gameinput::gkPause)) {
        // select may rebuild the menu, as erase and eraseNo do, and then this reference names a
        // row of the new list. Do not read item after the call.
        const TitleMenuItem& item = t.menu.items[t.menu.selected];
        if (item.select && !item.disabled) item.select();
        sound(kSfxConfirm);
        return;
    }
    if (repeated(korri::input::kiDown)) {
        menu::selectNext(1);
        sound(kSfxCursor);
    } else if (repeated(korri::input::kiUp)) {
        menu::selectNext(-1);
        sound(kSfxCursor);
    } else if (repeated(korri::input::kiLeft) && !t.eraseMode && t.selectedTab > 0) {
        // The tabs stop at both ends instead of wrapping. They are locked during the erase
        // question because eraseYes erases the file of whichever tab is selected when it runs.
        --t.selectedTab;
        t.refreshCard = true;
        sound(kSfxCursor);
    } else if (repeated(korri::input::kiRight) && !t.eraseMode && t.selectedTab < kTabCount - 1) {
        ++t.selectedTab;
        t.refreshCard = true;
        sound(kSfxCursor);
    }
}

// The take-off, frame by frame from the ship's arrival at its take-off place.
void updateTakeoff() {
    NewTitleVars& t = v();
    const bool flashing = savedata::opts.flashing != 0;
    // The timer starts at 0 when the ship arrives and grows by one after each pass, so a case runs
    // once, in its own frame. Case 200 leaves the state, which ends the count.
    switch (t.takeoffTimer) {
        case 0:
            drune::audio::playJingle(drune::audio::bgmShiptakeoff, 1);
            break;
        case 16:
            camera::shakeAmount = 0x500;
            camera::shakeDecay = 0x33;
            camera::shakeTarget = 0x100;
            camera::shakeTimer = 0;
            camera::shakeRepeats = 0;
            drune::systems::rumbler::quickRumble(102, 0, 0, 0, -1);
            break;
        case 156:
            if (!flashing) fader::fadeOut(32, kNoFlashColour, false);
            break;
        case 159:
            // Saved whether flashing is on or off, because frame 164 restores it in both cases.
            // With flashing on, the two pink copiers stand in for it between those frames, and
            // skipping the restore would leave the last one in place.
            t.savedPaletteCopier = customPaletteCopier;
            if (flashing) customPaletteCopier = fader::flushPalsPink2;
            break;
        case 161:
            if (flashing) customPaletteCopier = fader::flushPalsPink1;
            break;
        case 164:
            customPaletteCopier = t.savedPaletteCopier;
            t.blackout = true;
            // With no background or sprite bit set, the screen shows only the backdrop, which is
            // colour 0 of the palette. Writing the flash colour there and lifting the fade fills
            // the whole screen with it, until frame 200 begins the fade to black.
            drune::scenes::display = kObj1d;
            korri::kit::pal_manager::colorBuf[0] = flashing ? kFlashColour : kNoFlashColour;
            fader::setFade(0);
            drune::systems::rumbler::quickRumble(256, 12, 20, 0, -1);
            break;
        case 200:
            fader::fadeOut(4, 0, false);
            t.state = tsFadingOut;
            break;
        default:
            break;
    }
    ++t.takeoffTimer;
}

// Puts the layers and the logo blend straight at their places, where the normal path glides to
// them. menuFade is still 0 in the new record, so tsMissionsFade finds it below its limit of 64
// and opens the popup on the next update.
void introFromMissionReturn() {
    NewTitleVars& t = v();
    t.logoBlend = t.logoBlendTarget = 256;
    look::place(t.movers[kFar], {96, 0});
    look::place(t.movers[kClouds], {50, -100});
    look::place(t.movers[kShip], {238, -160});
    t.logoTarget = kLogoShowPos;
    t.refreshCard = true;
    t.menuFadeTarget = 0;
    t.cardTarget = kCardHidePos;
    t.state = tsMissionsFade;
    mpBegin(true);
}

// Procedures the missions popup runs.
void missionsLogoAway() { v().logoTarget = kLogoHidePos; }
// Goes straight to tsShipTakeoff, past tsGameStartFade, since the menu was already faded out when
// the popup opened.
void missionsStart() {
    v().state = tsShipTakeoff;
    startTakeoff();
    onFadeOut = missionStart;
}
void missionsCancel() {
    gameinput::endMultiplayerGameInput();
    backToMain();
    v().state = tsMenuFadeIn;
    systems::overlay::setOverlayImpl(systems::overlay::okNone);
}

void controlsClosed() {
    // tsControlsFade set menuFade back to 256 while the popup was open, so it is dropped to 0 here
    // to let the rebuilt options list fade in. Clearing controlsFromOptions returns the fade to
    // its normal step of 8.
    NewTitleVars& t = v();
    t.menuFade = 0;
    t.controlsFromOptions = false;
    gameinput::endMultiplayerGameInput();
    // The list comes back as it was left: the cursor on CONTROLS, the rows
    // scrolled as they were.
    const int64_t selected = t.menu.selected, scrollRow = t.menu.scrollRow;
    const int32_t scrollOffset = t.menu.scrollOffset;
    menu::buildOptions();
    t.menu.selected = selected;
    t.menu.scrollRow = scrollRow;
    t.menu.scrollOffset = scrollOffset;
    t.state = tsOptionsFadeIn;
    t.menuFadeTarget = 256;
    look::setStars(kStarsHidden);
    if (systems::overlay::controlspopup::saveFailed()) look::showNotice(txtSettingsSaveFailed, kNoticeOptions);
    // The popup slid out to its hidden place, whose last rows still reach
    // onto the screen: closed, its window goes with it.
    systems::overlay::setOverlayImpl(systems::overlay::okNone);
}

void updateState() {
    NewTitleVars& t = v();
    switch (t.state) {
        case tsIntro:
            fader::fadeIn(4, false);
            drune::scenes::display = kObj1d | kShowBg3 | kShowObj;
            look::installLineHandlers();
            if (t.missionReturn)
                introFromMissionReturn();
            else
                t.state = tsWaitFadeIn;
            break;
        case tsWaitFadeIn:
            // The fader counts from 256, the black that show sets, down to 0, fully clear. Key
            // presses are not looked at before that.
            if (fader::fadeValue == 0) t.state = tsPressStart;
            break;
        case tsPressStart:
            if (hit(gameinput::gkPause) || hit(gameinput::gkConfirm) || hit(gameinput::gkCancel)) {
                look::toHighPositions();
                t.logoBlendTarget = 256;
                t.state = tsLogoMoving;
            }
            break;
        case tsLogoMoving:
            if (look::arrived(t.movers[kFar])) {
                t.logoTarget = kLogoShowPos;
                t.cardTarget = kCardShowPos;
                t.refreshCard = true;
                t.menuFadeTarget = 256;
                t.state = tsMenuFadeIn;
            }
            break;
        case tsMenuFadeIn:
            if (t.menuFade == 256) {
                look::setStars(kStarsOpaque);
                t.state = tsMenu;
            }
            break;
        case tsMenu:
            updateMenu();
            break;
        case tsGameStartFade:
            if (t.menuFade == 0) {
                startTakeoff();
                t.state = tsShipTakeoff;
            }
            break;
        case tsShipTakeoff:
            if (look::arrived(t.movers[kShip])) {
                t.takeoffTimer = 0;
                t.state = tsTakeoffSequence;
            }
            break;
        case tsTakeoffSequence:
            updateTakeoff();
            break;
        case tsFadingOut:
            if (fader::fadeValue == 256 && onFadeOut) {
                // The procedure is copied and the pointer cleared before the call, so it runs once
                // and may itself store a new onFadeOut without losing it.
                const Proc run = onFadeOut;
                onFadeOut = nullptr;
                run();
            }
            break;
        case tsOptionsFadeOut:
            if (t.menuFade == 0) {
                menu::buildOptions();
                t.menuFadeTarget = 256;
                look::setStars(kStarsHidden);
                t.state = tsOptionsFadeIn;
            }
            break;
        case tsOptionsFadeIn:
            if (t.menuFade == 256) t.state = tsOptions;
            break;
        case tsOptions:
            menu::updateOptions();
            break;
        case tsControlsFade:
            if (t.menuFade == 0) {
                // This state serves two ways out of the options. With controlsFromOptions set by
                // the controls action, the popup opens; with it clear, the main menu comes back.
                if (!t.controlsFromOptions) {
                    backToMain();
                    t.state = tsMenuFadeIn;
                } else {
                    t.menuFade = t.menuFadeTarget = 256;
                    scenes::pda::widget_statbox::showStatbox();
                    systems::overlay::showControlsPopup(controlsClosed);
                    t.state = tsControls;
                }
            }
            break;
        case tsControls:
            if (systems::overlay::controlspopup::isHiding()) scenes::pda::widget_statbox::hideStatbox();
            break;
        case tsMissionsFade:
            // The popup starts before the menu is quite gone: from 256 in steps of 8, the limit of
            // 64 is reached after 24 frames.
            if (t.menuFade <= 64) {
                const TitleSaveSummary& s = selectedSummary();
                // The palette indices must be set before updateMpTitleDeduverPals, which reads
                // them and writes them back into the same summary. In the other order the file's
                // colours would be replaced by whatever was set before.
                systems::playerpalettes::state.playerPaletteIndex = s.playerPalette;
                systems::playerpalettes::state.rorovazePaletteIndex = s.secondPalette;
                updateMpTitleDeduverPals();
                systems::overlay::missionspopup::onCompleteStart = missionsLogoAway;
                systems::overlay::showMissionsPopup(missionsStart, missionsCancel);
                t.state = tsMissionsSetUp;
                t.state = tsMissions;
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- per frame

int32_t stepToward(int32_t value, int32_t target, int32_t step) {
    // Clamps at the target, so a step never overshoots: 252 toward 256 by 6 gives 256, not 258.
    // The step must not be negative. A value already at its target takes the second branch and
    // stays there.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// An eased position: an eighth of the way each frame, at least a 256th of a pixel.
void ease(Vec2i& pos, Vec2i target) {
    auto axis = [](int32_t& p, int32_t t) {
        const int32_t d = t - p;
        // Integer division drops the fraction, so with less than 8 units left the quotient is 0
        // and the whole rest is added at once. A distance of 16 moves by 2, while a distance of 7
        // lands on the target. Without this the position would stop up to 7 units short.
        p += d / 8 != 0 ? d / 8 : d;
    };
    axis(pos.x, target.x);
    axis(pos.y, target.y);
}

// Runs before updateState, so the states test this frame's fades and positions, and a target they
// set takes effect from the next frame.
void commonWork() {
    NewTitleVars& t = v();
    ++t.frameCounter;
    t.cardShake = std::max(0, t.cardShake - t.cardShakeDecay);
    ease(t.logoPos, {t.logoTarget.x * 256, t.logoTarget.y * 256});
    ease(t.cardPos, {t.cardTarget.x * 256, t.cardTarget.y * 256});
    t.logoBlend = stepToward(t.logoBlend, t.logoBlendTarget, 6);
    // A full fade takes 32 frames at 8, or 16 frames on the way to the controls popup.
    t.menuFade = stepToward(t.menuFade, t.menuFadeTarget, t.controlsFromOptions ? 16 : 8);
    for (TitleMover& m : t.movers) look::updateMover(m);
    menu::updateCursor();
    const uint8_t s = t.state;
    menu::easeScroll(s == tsFadingOut || s == tsOptionsFadeIn || s == tsOptions || s == tsControlsFade);
    look::updateFigures();
    scenes::pda::widget_statbox::update(&t.statbox);
}

void show() {
    // The record has to exist before anything else here, since the set-up steps below reach it
    // through vars.
    vars = std::make_unique<NewTitleVars>();
    NewTitleVars& t = v();
    savedata::check();
    t.state = tsIntro;
    drune::audio::playSong(drune::audio::bgmTitle, 5, 256);
    fader::setFade(256);
    fillSummaries();
    look::setUp();
    openCameraSys();
    openOverlaySys();
    systems::overlay::state.pausingDisabled = true;
    scenes::pda::widget_statbox::init(&t.statbox, scenes::pda::widget_statbox::kHideX,
                                      scenes::pda::widget_statbox::kHideY, 2, true);
    menu::setUp();
    menu::buildMain();
    // The positions are in 256ths of a pixel and the fixed places in pixels. Setting the position
    // along with the target keeps the card from sliding in from 0, 0 when the scene opens.
    t.cardPos = {kCardHidePos.x * 256, kCardHidePos.y * 256};
    t.cardTarget = kCardHidePos;
    t.selectedTab = 0;
    t.eraseMode = false;
    t.cardShake = 0;
    korri::input::keyRepeater = {.repeated = 0, .mask = 0x00F0, .timer = 15, .delay = 15, .interval = 7};
    look::renderEraseTexts();

    // The register holds the mission number plus one, and 0 means no return: 3 leads back to
    // mission 2. A word that is used or out of range is set to 0, so the next opening of the title
    // is a normal one.
    const uint16_t word = utils::getRegister(hw::reg::MISSION_RETURN);
    korriMem()->services.log("%s%ld", "regs[0x210] is ", static_cast<long>(word));
    if (word >= 1 && word <= kMissionCount) {
        log("Go straight to mission select.");
        missions::currentMissionId = word - 1;
        t.selectedTab = kTwoPlayerTab;
        utils::setRegister(hw::reg::MISSION_RETURN, 0);
        t.missionReturn = true;
        // The mission runs on the two-player file, as CONTINUE on its tab does.
        if (savedata::lastSlot[kTwoPlayerFile] == savedata::kEmptySlot) {
            takeFile(kTwoPlayerFile);
            savedata::reset(true);
        } else {
            takeFile(kTwoPlayerFile);
            savedata::load();
        }
        // The list was first built for tab 0. It is built again now that the two-player tab is
        // selected and its file is in place.
        menu::buildMain();
    } else {
        if (word != 0) {
            log("No mission " + std::to_string(word) + " to return to.");
            utils::setRegister(hw::reg::MISSION_RETURN, 0);
        }
        log("Normal title screen.");
        t.missionReturn = false;
    }
}

// The line handlers go first, while the things they may draw from still exist. The statbox lies
// inside the record, so it is destroyed before the record is freed.
void hide() {
    look::removeLineHandlers();
    look::tearDown();
    menu::tearDown();
    if (vars) scenes::pda::widget_statbox::destroy(&vars->statbox);
    vars.reset();
    systems::overlay::state.pausingDisabled = false;  // the pause key was the menu's
}

void update() {
    commonWork();
    updateState();
    // The record is used again after updateState, so a procedure run from there must leave it
    // alive until this update has returned.
    NewTitleVars& t = v();
    // The frame advances when the timer is 0 and then waits while it counts 4, 3, 2, 1, so each
    // frame lasts 5 updates and the cycle of ten takes 50.
    if (t.deduverTimer == 0) {
        t.deduverTimer = 4;
        t.deduverFrame = (t.deduverFrame + 1) % 10;
    } else {
        --t.deduverTimer;
    }
}

void draw() { look::draw(); }

}  // namespace

// A constexpr object would normally be private to its source file; the extern declaration in the
// header makes it visible to others.
constexpr drune::scenes::SceneObj NewTitle = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(NewTitle)

int tabFile(int64_t tab) { return tab == kTwoPlayerTab ? kTwoPlayerFile : static_cast<int>(tab); }

bool selectedFileEmpty() { return savedata::lastSlot[activeFile()] == savedata::kEmptySlot; }

TitleSaveSummary& selectedSummary() { return v().titleSaves[activeFile()]; }

namespace actions {

void continueGame() {
    const int file = activeFile();
    // The file must be active before the load. The load is needed even though show read the files,
    // because the record may still hold another tab's data.
    takeFile(file);
    savedata::load();
    if (file == kTwoPlayerFile)
        toMissions();
    else
        toShip(continueStory);
}

void newGame() {
    const int file = activeFile();
    takeFile(file);
    if (file == kTwoPlayerFile) {
        savedata::reset(true);
        toMissions();
        return;
    }
    savedata::reset(false);
    toShip(newGameStory);
    savedata::resetPlaytime();
    savedata::resumePlaytime();
    // Marked after the reset so that the reset cannot wipe it. The clock also starts here, so
    // unlike a continued file a new game counts its take-off.
    if (savedata::opts.difficulty == 0) savedata::sav.easyModeMark = 1;
}

void options() {
    NewTitleVars& t = v();
    t.logoTarget = kLogoHidePos;
    look::setStars(kStarsSemi);
    t.state = tsOptionsFadeOut;
    t.menuFadeTarget = 0;
    t.cardTarget = kCardHidePos;
}

void erase() {
    menu::buildErase();
    v().eraseMode = true;
}

void eraseYes() {
    NewTitleVars& t = v();
    const bool erased = savedata::erase(activeFile());
    if (erased) {
        selectedSummary() = {};
        selectedSummary().playerState = 4;
    }
    menu::buildMain();
    t.eraseMode = false;
    if (!erased) {
        // Nothing was erased: the card stays as it is, and a line says so.
        look::showNotice(txtEraseFailed, kNoticeMain);
        return;
    }
    // The shake starts at 896, or 3.5 pixels, and loses 25 a frame, so it dies out after 36
    // frames.
    t.cardShake = 0x380;
    t.cardShakeDecay = 0x19;
    sound(kSfxErased);
    t.refreshCard = true;
}

void eraseNo() {
    menu::buildMain();
    v().eraseMode = false;
    sound(kSfxBack);
}

void quit() {
    // The platform may offer no quit service; the row then does nothing.
    if (auto fn = korriMem()->services.quit) fn();
}

void controls() {
    NewTitleVars& t = v();
    t.controlsFromOptions = true;
    t.menuFadeTarget = 0;
    t.state = tsControlsFade;
}

void credits() { fadeAwayTo(goToCreditsViaMainMenu, 8); }
void licences() { fadeAwayTo(goToLicenses, 8); }
void debugMenu() { fadeAwayTo(goToDebug, 8); }

}  // namespace actions

void applyHyperbeamCode() {
    using savedata::sav;
    constexpr uint16_t kHyperbeamBit = 1u << 4;
    constexpr uint8_t kHyperbeamMode = 4;
    // While this flag is set, the player's upgrades are kept apart in confiscatedUpgrades, so an
    // unlock is stored there and the current weapon is left alone.
    const bool confiscated = sav.prisonDayFlags & 1;
    // The kept upgrade bits are stored with their two bytes exchanged.
    const auto kept = [&] { return static_cast<uint16_t>(sav.confiscatedUpgrades >> 8 | sav.confiscatedUpgrades << 8); };
    // The bits are swapped on the way in and out, so 0x0010 is stored as 0x1000. The cast drops
    // what the left shift pushes above 16 bits: 0x1234 becomes 0x3412.
    const auto keep = [&](uint16_t bits) { sav.confiscatedUpgrades = static_cast<uint16_t>(bits >> 8 | bits << 8); };
    if (vars && vars->hyperbeamUnlocked) {
        if (confiscated) {
            keep(kept() | kHyperbeamBit);
        } else {
            sav.upgradeBits |= kHyperbeamBit;
            sav.chargeShotMode = kHyperbeamMode;
        }
        return;
    }
    // Without the code in this visit to the title, the hyperbeam is taken out of both places, so
    // one left by an earlier session does not last. The shot mode returns to 0 only if it was the
    // hyperbeam's.
    sav.upgradeBits &= static_cast<uint16_t>(~kHyperbeamBit);
    keep(kept() & static_cast<uint16_t>(~kHyperbeamBit));
    if (sav.chargeShotMode == kHyperbeamMode && !confiscated) sav.chargeShotMode = 0;
}

void mpBegin(bool fromMissionReturn) {
    bool keyboardOnly;
    if (fromMissionReturn) {
        keyboardOnly = utils::getRegister(hw::reg::KEYBOARD_ONLY) != 0;
    } else {
        keyboardOnly = korri::input::kbHit(gameinput::getKeycode(gameinput::gkConfirm, 0)) ||
                       korri::input::kbHit(gameinput::getKeycode(gameinput::gkPause, 0));
    }
    gameinput::beginMultiplayerGameInput(keyboardOnly);
}

void updateMpTitleDeduverPals() {
    // Takes the colours from the shared palette state, not from the file. Writing them back to the
    // summary keeps the selected file's card data in step with what the figures show.
    const int64_t player = systems::playerpalettes::state.playerPaletteIndex;
    const int64_t second = systems::playerpalettes::state.rorovazePaletteIndex;
    look::setFigurePalettes(player, second);
    if (vars) {
        selectedSummary().playerPalette = player;
        selectedSummary().secondPalette = second;
    }
}

void moduleInit() {
    // Assigning a fresh State frees a record still held, clears onFadeOut and puts the four option
    // procedures back to their defaults.
    state = {};
}
WENDLE_MODULE(600, scenes_newtitle, moduleInit)
WENDLE_MODULE_STATE(scenes_newtitle, state)

}  // namespace scenes::newtitle
