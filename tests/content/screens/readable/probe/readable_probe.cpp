// The probe of the screens' reading check: the game booted as usual with the
// ink ledger watching the text engine, then put, between frames, in the
// states whose screens the check reads (tests/content/screens/readable):
//   readableStory(name)      a new save of the debug menu's story position,
//                            played on from its save point as the debug menu
//                            starts it; the player kept from harm
//   readableFill()           the save at its longest numbers: every item,
//                            friend, task, track and minigame
//   readableLanguage(id)     the language
//   readableApp(kind)        the next opening of the handheld menu selects
//                            the app (the test opens it with the pause key):
//                            the app, its installer, or none
//   readableWord(w)          what the screen shows now (Word below)
//   readableTexts(...)       the texts on the surfaces (ink_ledger.h)
//   readableGlyph(f, c, ...) a character's glyph in a font (glyph_cell.h)
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "abi/velmo_abi.h"
#include "actors/shard/counter.h"
#include "drune/fonts.h"
#include "debugpresets.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "locations.h"
#include "friends.h"
#include "main.h"
#include "missions.h"
#include "minigames/burgergame/burger_waves.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/rhythmgame/songs.h"
#include "output/scenes/switches.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/frontend_links.h"
#include "scenes/pda/app_installer.h"
#include "scenes/pda/app_inventory.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scenes/pda/app_minesweeper.h"
#include "scenes/pda/app_roommap.h"
#include "scenes/pda/app_scorecards.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/app_tasks.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/widget_apppicker.h"
#include "scripts/steps.h"
#include "scripts/trainstationscripts_internal.h"
#include "scripts/zootelscripts_internal.h"
#include "systems/capture.h"
#include "systems/confetti.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/controlspopup.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/helppopup.h"
#include "systems/overlay/itempopup.h"
#include "systems/overlay/missionspopup.h"
#include "systems/overlay/navpanel.h"
#include "systems/overlay/palettepicker.h"
#include "systems/overlay/scorecard.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/uibuttons.h"
#include "systems/world.h"
#include "toasts.h"
#include "tests/content/screens/readable/ink_ledger.h"
#include "tests/content/screens/readable/probe/element_ranges.h"
#include "tests/content/levels/tour_travel.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/support/glyph_cell.h"
#include "tests/support/glyph_text.h"
#include "tests/support/probe_boot.h"

// Exports C functions through which a test steers the running game between frames and reads back
// what it shows. The calls that change something do so inside wendle::guarded; the readers return
// plain integers, tile ranges or ledger records. Each frame runs in a fixed order in
// korriAppUpdate: ledger sweep, dialogue hook, the game's own update, dialogue hook. Two globals
// carry state between calls: gHeld from readableStory to the frame update, and gLine from
// readableShow to the script that speaks the line. Asking for a popup and seeing it settled are
// separate steps, so a caller polls readableWord after readableShow.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

// The planted screen's corner label (planted_probe.cpp), -1 without it.
int32_t plantedLabelTile();
// Where an element of the screens outside the handheld menu lies
// (front_end_probe.cpp).
void frontElement(int32_t element, readable::probe::Ranges& out);
// The dialogue lines (dialogue_probe.cpp): what comes before and after the
// game's frame, the line standing whole in the box, how many there are.
void dialogueBeforeFrame();
void dialogueAfterFrame();
int32_t dialogueLineWhole();
int32_t dialogueLines();
// Where an element of the planted screen lies (planted_probe.cpp).
void plantedElement(int32_t element, readable::probe::Ranges& out);

namespace {

namespace pda = scenes::pda;
namespace common = scenes::pda::pdacommon;

// Set by readableStory and left set from then on; while it is true, korriAppUpdate renews the
// player's invincibility lock before each game frame.
bool gHeld = false;

// An empty callback for the popup calls in readableShow that require one; the test has nothing to
// carry on with afterwards.
void nothing() {}

// A line of the dialogue box: who and which text, its numbers at the
// longest a player meets.
struct Line {
    // Handed to say or sayWithSamples as the speaker.
    uint8_t speaker = 0;
    // A translation id, looked up with getText to choose how the line is said.
    uint16_t text = 0;
};
// Global because startScript is given sayLine as a plain function, whose one parameter is the
// coroutine; the chosen line has no other way in. readableShow fills it before starting the
// script.
Line gLine;
// Passed for all three number arguments of say, so that a line with one, two or three numbers
// shows five digits in each.
constexpr int kLongNumber = 10000;

// The lines the box is read with (showLine's a): the station's price, a
// number the text writes itself, in the line before and after its payment;
// a place's name in its own colours; numbers the game formats.
namespace station = scripts::trainstationscripts::detail;
namespace zootel = scripts::zootelscripts::detail;
// The position in this table is the number a test passes to readableShow, and the wLines word
// reports the size. Append new lines at the end to keep the existing numbers.
constexpr Line kLines[] = {
    {station::kSbooch, txtsbooch_torepairthehyperdriveillneed10000shards},
    {station::kSbooch, txtsbooch_youactuallycollected10000shardsjeezykid},
    {station::kSbooch, txtsbooch_howdidyouevenbreachechelonuppersecurity},
    {zootel::kZookeeper, txtzookeeper_ouroccupancyrateisnowddexciting},
    {zootel::kZookeeper, txtzookeeper_yourcapturefeesdtaxshhitsoursecret},
};

// Says gLine in one of two ways, depending on its placeholders. The integers given to say cannot
// fill a string or a character placeholder, so a text with %s or %c goes to sayWithSamples
// instead.
void sayLine(drune::lib::lcoro::Coro&) {
    // Language 0 is read whatever language the game is set to, so a line takes the same branch in
    // each translation.
    const char* english = drune::translations::getText(gLine.text, 0);
    if (std::strstr(english, "%s") || std::strstr(english, "%c"))
        scripts::steps::sayWithSamples(gLine.speaker, gLine.text);
    else
        scripts::steps::say(gLine.speaker, gLine.text, kLongNumber, kLongNumber, kLongNumber);
}

// The toasts the game sends (showToast's a): a text id, or kCaptureToast for
// the capture's count at its longest, and the counter's icon beside it (the
// charge modes' icons, the saving disc).
struct Toast {
    // Wider than a 16-bit text id; toast() sorts out kCaptureToast first and narrows the rest to
    // an id.
    int32_t text;
    // Becomes the last argument of showToast; the rows that are plain messages have 0.
    uint8_t icon;
};
// Indexed by readableShow's a, with the size reported by wToasts. The five txtCmObsidian rows have
// consecutive text ids, but their icons run 4, 6, 7, 5, 8, so neither column can be computed from
// the other.
constexpr Toast kToasts[] = {
    {readable::kCaptureToast, 0},
    {txtSaving, 2},
    {txtAllGatesNowOpen, 0},
    {txtControlsGamepadDisconnected, 0},
    {txtNoAmmo, 0},
    {txtCmObsidian + 0, 4},
    {txtCmObsidian + 1, 6},
    {txtCmObsidian + 2, 7},
    {txtCmObsidian + 3, 5},
    {txtCmObsidian + 4, 8},
    {txtReturnToShip, 0},
    {txtExitTheMines, 0},
    {txtShipUnavailable, 0},
    {txtTooDeep, 0},
    {txtArrested, 0},
    {txtSaveFailed, 0},
    {txtTooManyBackups, 0},
    {txtSettingsSaveFailed, 0},
};

// A toast as its sender schedules it: the text and the counter's icon. The
// toast on the counter now (they stay up for the reading) has its time up.
void toast(int32_t text, int32_t icon) {
    // The state is left as it is and just the timer goes to zero, so the game's own update takes
    // the old toast down. A counter in another state is not touched.
    if (actors::shard::hud.counterState == actors::shard::csShown) actors::shard::hud.counterTimer = 0;
    // The capture toast has to be formatted into a buffer, while the others are fixed translations
    // that can be passed on directly.
    if (text == readable::kCaptureToast) {
        // The buffer has the size the capture code names for its toast and starts zeroed. It is
        // not freed here: it goes to showToast with true as the third argument, where the
        // translated text further down passes false. If the allocation fails, no toast is sent.
        char* line = static_cast<char*>(std::calloc(systems::capture::kToastBytes, 1));
        if (!line) return;
        // Read once, so that the template and the formatter work in the same language.
        const uint8_t language = getLanguage();
        // The species count is given for both numbers, so the two stand at their full width
        // together.
        systems::capture::formatCaptureToast(line, drune::translations::getText(txtCreatureCaptured, language),
                                             language, systems::capture::kSpeciesCount,
                                             systems::capture::kSpeciesCount);
        toasts::showToast(readable::kToastFrames, line, true, toasts::kTagOneOff, 0);
        return;
    }
    // The id can be narrowed to 16 bits here because kCaptureToast has already returned above.
    toasts::showToast(readable::kToastFrames, drune::translations::getText(static_cast<uint16_t>(text)), false,
                      toasts::kTagOneOff, static_cast<uint8_t>(icon));
}

// Lets the checks below pass a slide by reference where common::done takes a pointer.
bool slideDone(const common::PdaSlide& s) { return common::done(&s); }

// The app on screen has come in and is at rest.
bool appSettled() {
    // The variables pointer is tested before its fields, so an app whose variables are not there
    // counts as unsettled. The phase numbers belong to each app's own sequence (5, 4, 4, 5 and 7
    // here) and cannot be carried from one app to another. The phase alone is not enough: the
    // slide must have finished too.
    switch (pda::appKind) {
        case pda::pakInventory: {
            const auto& v = pda::app_inventory::vars;
            return v && v->phase == 5 && slideDone(v->slide);
        }
        case pda::pakTasks: {
            const auto& v = pda::app_tasks::vars;
            return v && v->phase == 4 && slideDone(v->slide);
        }
        case pda::pakMediaPlayer: {
            const auto& v = pda::app_mediaplayer::vars;
            return v && v->phase == 4 && slideDone(v->slide);
        }
        case pda::pakMinesweeper: {
            const auto& v = pda::app_minesweeper::vars;
            return v && v->phase == 5 && slideDone(v->slide);
        }
        case pda::pakRoomMap: {
            const auto& v = pda::app_roommap::vars;
            return v && v->phase == 7 && slideDone(v->slide);
        }
        case pda::pakSettings: {
            const auto& v = pda::app_settings::vars;
            return v && v->appState == pda::app_settings::asActive && slideDone(v->slide);
        }
        // This app has no slide to ask; its panel is at rest at offset 0, and the card itself is
        // drawn by the scorecard overlay, which must be showing as well.
        case pda::pakScorecards: {
            const auto& v = pda::app_scorecards::scorecardAppVars;
            return v && v->state == pda::app_scorecards::asBrowsing && v->panelOffset == 0 &&
                   systems::overlay::scorecard::isShowing();
        }
        // The friend cards are shown by the friend popup, so its state is asked and no app
        // variables are involved.
        case pda::pakFriendCards:
            return systems::overlay::friendpopup::state.popupState == systems::overlay::friendpopup::psWaiting;
        // Counts as settled at any step of the installation once the slide is done; the
        // wInstallerStep word tells which step it is.
        case pda::pakNewApp: {
            const auto& v = pda::app_installer::vars;
            return v && slideDone(v->slide);
        }
        // An app without a case here never settles for the test, so a new app needs its own case.
        default: return false;
    }
}

// The current overlay has come in and waits for the player.
bool overlaySettled() {
    namespace ov = systems::overlay;
    // Each overlay keeps its own state with its own name for waiting, so the overlay on top
    // decides which one is asked. With no overlay up, or one not listed, the answer is false.
    switch (ov::state.currentOverlay) {
        case ov::okDialogue:
            // The box can stand open while its text is still being revealed; both conditions
            // together mean that the reveal is over.
            return ov::dialogue::state.dialogueState == ov::dialogue::bsShown && !ov::dialogue::state.isRevealing;
        // The item popup and the new-app popup share one array, so each case must look at its own
        // entry.
        case ov::okItemPopup: return ov::itempopup::state.popups[ov::itempopup::wItem].state == ov::itempopup::psWaiting;
        case ov::okNewAppPopup:
            return ov::itempopup::state.popups[ov::itempopup::wNewApp].state == ov::itempopup::psWaiting;
        case ov::okFriendPopup: return ov::friendpopup::state.popupState == ov::friendpopup::psWaiting;
        case ov::okNavPanel: return ov::navpanel::state.panelState == ov::navpanel::psShown;
        case ov::okScorecard: return ov::scorecard::isShowing();
        case ov::okPalettePicker: return ov::palettepicker::state.pickerState == ov::palettepicker::psActive;
        case ov::okControlsPopup: return ov::controlspopup::popupState == ov::controlspopup::psActive;
        case ov::okMissionsPopup: return ov::missionspopup::state.popupState == ov::missionspopup::psActive;
        case ov::okHelpPopup: return ov::helppopup::state.popupState == ov::helppopup::psWaiting;
        default: return false;
    }
}

// Puts the sweeper's board or its saved records into one of three situations by writing them
// directly. The best time is used by kSweeperCleared alone, and an unknown step changes nothing.
void sweeper(int32_t step, int32_t best) {
    namespace ms = pda::app_minesweeper;
    ms::Board& bd = ms::state.board;
    switch (step) {
        case readable::kSweeperFresh:
            // Wins and best time go back to zero together, as on a save where no board has been
            // won.
            savedata::sav.minesweeperWins = 0;
            savedata::sav.minesweeperBestTime = 0;
            break;
        case readable::kSweeperOnMine:
            // The loop does not stop at the first mine, so the cursor ends on the last one of the
            // board. On a board without mines it stays where it was.
            for (int c = 0; c < ms::kCells; ++c)
                if (bd.cells[c] & ms::cbMine) {
                    // Cells are stored row by row: if kWidth were 9, cell 20 would be column 20 %
                    // 9 = 2 and row 20 / 9 = 2.
                    bd.cursorX = c % ms::kWidth;
                    bd.cursorY = c / ms::kWidth;
                }
            break;
        case readable::kSweeperCleared:
            savedata::sav.minesweeperBestTime = static_cast<uint16_t>(best);
            // Each cell without a mine becomes revealed and loses its flag; mines keep their bits,
            // so flags on them stay.
            for (uint8_t& c : bd.cells)
                if (!(c & ms::cbMine)) c = static_cast<uint8_t>((c | ms::cbRevealed) & ~ms::cbFlagged);
            // The count is kept apart from the cells, so it must be set to match the cells just
            // revealed.
            bd.cellsRevealed = ms::kSafeCells;
            break;
        default: break;
    }
}

// Shards and toasts share one counter on the screen. A counter that is shown counts as a toast
// just when its icon is not the shard.
bool toastShown() {
    const auto& hud = actors::shard::hud;
    return hud.counterState == actors::shard::csShown && hud.counterIcon.kind != actors::shard::ikShard;
}

// Where the app stands in its list, and how long the list is.
struct Place {
    // The defaults are the answer where there is no list: wPage then reads -1 and wPages reads 0.
    int64_t at = -1, count = 0;
};
Place placeOf() {
    switch (pda::appKind) {
        case pda::pakInventory:
            // The page is added to the slot directly, so it counts items and not pages: a page
            // value of 8 with the cursor on slot 3 gives position 11.
            if (const auto& v = pda::app_inventory::vars) return {v->page + v->cursorSlot, pda::app_inventory::listLength()};
            break;
        case pda::pakTasks:
            // The task list is measured by its scrolling. Offsets run from 0 to maxScroll, which
            // makes maxScroll + 1 stops: a maxScroll of 5 gives 6.
            if (const auto& v = pda::app_tasks::vars) return {pda::app_tasks::state.scrollOffset, v->maxScroll + 1};
            break;
        case pda::pakMediaPlayer:
            // The position lives outside the variables, so the pointer is tested just to know that
            // the app is there.
            if (pda::app_mediaplayer::vars)
                return {pda::app_mediaplayer::scrollOffset + pda::app_mediaplayer::cursorIndex,
                        pda::app_mediaplayer::kTrackCount};
            break;
        case pda::pakScorecards:
            if (const auto& v = pda::app_scorecards::scorecardAppVars) return {v->index, v->count};
            break;
        case pda::pakFriendCards:
            // Counts the friends unlocked in the save, not all the friends there are.
            return {systems::overlay::friendpopup::unlockedFriendIndex, savedata::unlockedFriends.count};
        case pda::pakSettings:
            // As in the music app, the row is the scroll offset plus the cursor's place in the
            // visible part.
            if (const auto& v = pda::app_settings::vars)
                return {pda::app_settings::scrollOffset + pda::app_settings::cursorIndex, v->rowCount};
            break;
        default: break;
    }
    // Reached by apps without a list and by listed ones whose variables are null.
    return {};
}

// Where the popup on screen stands in what it lists.
Place placeInPopup() {
    namespace ov = systems::overlay;
    // The cursor index is relative to the scrolled view, so the two are added: scrolled by 4 with
    // the cursor on 2 is row 6. The palette picker has no scrolling and gives its index alone.
    switch (ov::state.currentOverlay) {
        case ov::okControlsPopup:
            return {ov::controlspopup::state.scrollOffset + ov::controlspopup::state.cursorIndex,
                    ov::controlspopup::state.rowCount};
        case ov::okMissionsPopup:
            return {ov::missionspopup::state.scrollOffset + ov::missionspopup::state.cursorIndex,
                    missions::kMissionCount};
        case ov::okPalettePicker: return {ov::palettepicker::state.palIndexSelected, ov::palettepicker::kCount};
        default: return {};
    }
}

// The menu counts as open when its scene is current, ready, not changing apps and not leaving.
// Note that appIsBusy must be set for this, not clear. The pointer test comes before ready and
// switching, which are read through it.
bool inMenu() {
    const auto& v = pda::vars;
    return drune::scenes::currentScene == &pda::Pda && v && v->ready && !v->switching && !pda::pdaIsExiting &&
           common::appIsBusy;
}

// True when the level is on screen with nothing in its way: no menu, scene change, transition,
// cutscene script or input lock. A line put up by readableShow runs as a script, so this is false
// while that script is in progress.
bool levelStands() {
    return drune::scenes::currentScene && drune::scenes::currentScene != &pda::Pda && !pda::isExiting() &&
           drune::scenes::status == drune::scenes::ssIdle && !drune::systems::transition::transitionSys &&
           systems::world::state.currentLevelId >= 0 && !systems::cutscene::scriptInProgress() &&
           systems::playerinput::inputLock == 0;
}

}  // namespace

// Starts the story position with exactly this name. The search runs to the end of the table, so of
// two presets with one name the later would be taken.
PROBE_EXPORT bool readableStory(const char* position) {
    int preset = -1;
    for (int i = 0; i < savedata::kDebugPresetCount; ++i)
        if (std::strcmp(savedata::DebugSaveData[i].name, position) == 0) preset = i;
    // An unknown name returns before the save is touched.
    if (preset < 0) return false;
    wendle::guarded([preset] {
        // The order matters: the reset clears the save before the preset writes into it, and the
        // journey to the save point comes last because it starts from what the preset has set.
        savedata::reset(false);
        savedata::resumePlaytime();
        savedata::DebugSaveData[preset].apply();
        // The prison's day card behind the player (it takes the first pause
        // key for its own).
        levels_tour::pastPrisonDayCard();
        // Shard and ledger records of the screens before are dropped ahead of the journey, so that
        // they do not mix with those of the new level.
        scenes::links::forgetShards();
        readable::ledger::forget();
        goToSavePoint();
        gHeld = true;
    });
    return true;
}

// Writes straight into the current save, so it belongs after readableStory, whose reset would wipe
// it.
PROBE_EXPORT void readableFill() {
    wendle::guarded([] {
        savedata::SaveRecord& sav = savedata::sav;
        // Every item, the ones a story hands over used (a finished game's).
        for (int k = 0; k < pickups::kKindCount; ++k) {
            const auto kind = static_cast<uint8_t>(k);
            // An item already held is not added again, so a second call leaves it alone.
            if (!savedata::testBit(sav.pickupHave, kind)) savedata::addPickup(kind);
            switch (pickups::groupOf(kind)) {
                // Items of these groups get the used bit besides the held one; those of the other
                // groups stay held and unused.
                case pickups::pgNone: case pickups::pgKeycards: case pickups::pgBombParts: case pickups::pgHerbs:
                case pickups::pgPooki: case pickups::pgParts: case pickups::pgSwordParts:
                    savedata::setBit(sav.pickupUsed, kind);
                    break;
                default: break;
            }
        }
        for (int f = 0; f < friends::kFriendCount; ++f) savedata::addFriend(static_cast<uint8_t>(f));
        // Sets one bit for each track: 20 tracks would give 0xFFFFF. The 1 is 64 bits wide so that
        // the shift may pass 31.
        sav.tracksUnlocked = (uint64_t{1} << scenes::pda::app_mediaplayer::kTrackCount) - 1;
        // Bits 1 to 9, with bit 0 left clear. The bit number is the app's kind, as readableApp
        // reads it, and granting and installing together leaves no installer to show.
        sav.appsGranted = sav.appsInstalled = 0x03FE;
        sav.shards = 99999;
        // One bit for each species; the shift works on 32 bits, so the number of species must stay
        // below 32. The count on the next line agrees with the bits set here.
        sav.capturedSpecies = (1u << systems::capture::kSpeciesCount) - 1;
        sav.captureCount = systems::capture::kSpeciesCount;
        // Every minigame played, at its longest score: the sweeper a slow
        // hour, every fish, the songs and the burger levels at their best,
        // the endless burger level and the shooter at six and seven figures.
        sav.minesweeperWins = 999;
        // 59 minutes and 59 seconds, the last value before the minutes reach 60.
        sav.minesweeperBestTime = 3599;
        sav.fishingIntroduced = 1;
        sav.fishKindsCaught = (1u << minigames::fishinggame::kFishKindCount) - 1;
        // Bits 0 to 3, one for each of the four songs whose scores the loop below fills in.
        sav.rhythmSongsPlayed = 0x0F;
        // Scores are stored eight bits up: a top score of 1000 goes in as 256000.
        for (uint8_t song = 0; song < 4; ++song)
            sav.rhythmBestScores[song] = static_cast<uint32_t>(minigames::rhythmgame::songs::maxScore(song)) << 8;
        // Bits 0 to 2 for three levels. The loop gives the first two their maximum; the third is
        // the endless one and gets its score by hand.
        sav.burgerLevelsPlayed = 0x07;
        for (uint8_t level = 0; level < 2; ++level)
            sav.burgerBestScores[level] =
                static_cast<uint32_t>(minigames::burgergame::burger_waves::maxLevelScore(level)) << 8;
        // Shifted by eight, 999999 becomes 255999744, which still fits in 32 bits.
        sav.burgerBestScores[2] = 999999u << 8;
        // Stored as it is, without the shift of the song and burger scores.
        sav.dozidOzivoBestScore = 9999999;
        // Every mission cleared in an hour, every other one with all its
        // pawstars and its other path (the rest one pawstar short).
        for (int m = 0; m < missions::kMissionCount; ++m) {
            // A mission with 3 pawstars gives (1 << 3) - 1 = 7, all three bits set.
            const auto all = static_cast<uint8_t>((1u << missions::missionData[m].pawstarCount) - 1);
            // An hour as a count of frames, at 60 frames a second: 216000.
            sav.missionBestTimes[m] = 60 * 60 * 60;
            // Odd missions lose their highest pawstar, 7 >> 1 = 3, and even ones keep them all, so
            // the list shows both looks.
            sav.missionPawstars[m] = m % 2 ? static_cast<uint8_t>(all >> 1) : all;
            // One bit for each mission: 0, 2 and 4 together make 0x15.
            if (m % 2 == 0) sav.missionAltPaths |= 1u << m;
        }
    });
}

// Puts up what the check reads over the level (readable::Show).
PROBE_EXPORT int32_t readableShow(int32_t what, int32_t a, int32_t b) {
    // Stays 0 unless the block runs to its end. The returns inside leave just the lambda, so an
    // unknown request or an index outside its table comes back as 0. A 1 means that the request
    // was made, not that the popup has come in.
    int32_t done = 0;
    wendle::guarded([&] {
        namespace ov = systems::overlay;
        switch (what) {
            // The game's own functions put the popups up, so they arrive with their usual
            // animation and overlaySettled can follow them.
            case readable::showItem: ov::showItemPopup(static_cast<uint8_t>(a), nothing); break;
            case readable::showFriend: ov::showFriendPopup(static_cast<uint8_t>(a), b != 0, nothing); break;
            case readable::showNavPanel: ov::showNavPanel(static_cast<uint8_t>(a)); break;
            case readable::showScorecard: ov::showScorecardPopup(static_cast<uint8_t>(a), nothing, false, 0, b != 0); break;
            case readable::showPalettePicker: ov::showPalettePickerPopup(nothing); break;
            case readable::showNewApp: ov::showNewAppPopup(static_cast<uint8_t>(a), nothing); break;
            case readable::showControls: ov::showControlsPopup(nothing); break;
            case readable::showMissions: ov::showMissionsPopup(nothing, nothing); break;
            case readable::showHelp: ov::showHelpPopup(a, 0, nothing); break;
            case readable::showToast:
                // Checked before the table is read, negative numbers included.
                if (a < 0 || a >= static_cast<int32_t>(std::size(kToasts))) return;
                toast(kToasts[a].text, kToasts[a].icon);
                break;
            case readable::showInstaller:
                // Puts nothing on the screen. The app loses its installed bit and keeps its
                // granted one, so readableApp reports 2 for it: with a = 3 the mask clears 0x0008.
                savedata::sav.appsInstalled = static_cast<uint16_t>(savedata::sav.appsInstalled & ~(1u << a));
                break;
            // Here a is the step and b the best time.
            case readable::showSweeper: sweeper(a, b); break;
            case readable::showLine:
                if (a < 0 || a >= static_cast<int32_t>(std::size(kLines))) return;
                // The line must be in place before the script starts, because sayLine reads it
                // from the global.
                gLine = kLines[a];
                systems::cutscene::startScript(sayLine);
                break;
            default: return;
        }
        done = 1;
    });
    return done;
}

PROBE_EXPORT void readableLanguage(int32_t language) {
    wendle::guarded([language] { setLanguage(static_cast<uint8_t>(language)); });
}

// What the menu shows for the app's icon: 0 the picker does not list it, 1
// the app, 2 the installer (granted, not installed yet).
PROBE_EXPORT int32_t readableApp(int32_t kind) {
    // Room for as many icons as the picker can list; the entries past the returned number are not
    // filled in and must not be read.
    uint8_t kinds[scenes::pda::widget_apppicker::kMaxIcons];
    const int n = scenes::pda::widget_apppicker::listedKinds(kinds);
    bool listed = false;
    for (int i = 0; i < n; ++i) listed |= kinds[i] == kind;
    // An app that is not listed leaves the menu's choice as it was.
    if (!listed) return 0;
    wendle::guarded([kind] { pda::pda_setTrueAppKind(static_cast<uint8_t>(kind)); });
    // Tests the bit with the app's number: kind 3 looks at 0x0008.
    return (savedata::sav.appsInstalled >> kind) & 1 ? 1 : 2;
}

// Answers one question about the present state without changing anything. Yes or no questions give
// 1 or 0, and an unknown word gives -1.
PROBE_EXPORT int32_t readableWord(int32_t word) {
    switch (word) {
        case readable::wLevel: return levelStands();
        case readable::wMenu: return inMenu();
        // Outside the menu appKind says nothing about the screen, so -1 is given in its place.
        case readable::wApp: return inMenu() ? pda::appKind : -1;
        case readable::wAppSettled: return inMenu() && appSettled();
        case readable::wOverlay: return systems::overlay::state.currentOverlay;
        case readable::wOverlaySettled: return overlaySettled();
        case readable::wToast: return toastShown();
        // One word serves two kinds of list: the app's own while the menu is open, otherwise that
        // of the popup over the level.
        case readable::wPage: return static_cast<int32_t>(inMenu() ? placeOf().at : placeInPopup().at);
        case readable::wPages: return static_cast<int32_t>(inMenu() ? placeOf().count : placeInPopup().count);
        // 0 also stands for an installer that is not there, so ask wApp first to tell the two
        // apart.
        case readable::wInstallerStep: return pda::app_installer::vars ? pda::app_installer::vars->step : 0;
        case readable::wItemKinds: return pickups::kKindCount;
        case readable::wFriends: return friends::kFriendCount;
        case readable::wLocations: return locations::kLocationCount;
        case readable::wMinigames: return systems::overlay::scorecard::kMinigameKindCount;
        case readable::wAppKinds: return pda::kAppCount;
        case readable::wHelpRecords: return systems::overlay::helppopup::kRecordCount;
        case readable::wLines: return static_cast<int32_t>(std::size(kLines));
        case readable::wToasts: return static_cast<int32_t>(std::size(kToasts));
        case readable::wLanguage: return getLanguage();
        case readable::wDialogueLines: return dialogueLines();
        case readable::wDialogueLine: return dialogueLineWhole();
        case readable::wControlsUp:
            return systems::overlay::controlspopup::popupState == systems::overlay::controlspopup::psActive;
        // The settings must be active as well, so the flag is not reported while the app is still
        // coming in or leaving.
        case readable::wSettingsNotSaved:
            return inMenu() && pda::app_settings::vars && pda::app_settings::vars->notSaved &&
                   pda::app_settings::vars->appState == pda::app_settings::asActive;
        // The low eleven bits of attr2 are the tile number. In the menu the label is the logo's
        // sprite; elsewhere the planted screen is asked, which answers -1 when it is not up.
        case readable::wCornerLabelTile:
            return drune::scenes::currentScene == &pda::Pda && pda::vars ? static_cast<int32_t>(common::daviVuLogo.attr2 & 0x7FF)
                                                                         : plantedLabelTile();
        default:
            // A block of consecutive words, one for each key icon: wKeyIconTiles + 2 asks for the
            // first tile of icon 2. While the icons are not open, these words give -1 too.
            if (word >= readable::wKeyIconTiles && word < readable::wKeyIconTiles + readable::kKeyIcons &&
                systems::uibuttons::isOpen()) {
                // Ties the size of the word block to the size of iconObjs, so the index below
                // cannot run past the array.
                static_assert(readable::kKeyIcons == systems::uibuttons::kIconCount);
                return static_cast<int32_t>(systems::uibuttons::iconObjs[word - readable::wKeyIconTiles].attr2 & 0x7FF);
            }
            return -1;
    }
}

// The glyph of a character (as the ledger names it) in the dialogue font
// (kDialogueFont) or the small one (glyph_cell.h), and the font's height.
PROBE_EXPORT int32_t readableGlyph(int32_t font, uint32_t character, uint8_t* cell, int32_t* height) {
    // Any value other than kDialogueFont selects the small font.
    const TFont& f = font == readable::kDialogueFont ? DialogueFont : SmallFont;
    *height = f.charH;
    // The character is first turned into the font's own code; the result is passed on from
    // glyphCell, and the height above is written in either case.
    return test::glyphCell(f, test::glyphCode(character), cell);
}

namespace {

using readable::probe::Ranges;

// A menu sprite knows its first tile and how many it has, which is the whole range to report.
void appSprite(Ranges& out, const pda::appwindow::AppSprite& s) { out.tiles(s.tile, s.tiles); }

// Where the element lies in video memory now (readable::Element).
void elementOf(int32_t element, Ranges& out) {
    namespace ov = systems::overlay;
    // Each case first checks that the owner of the sprites is there, since tile numbers mean
    // nothing before loading or after release. An element that is not up adds nothing, so an empty
    // result is a normal answer. The numbers given to obj and tiles count tiles of 32 bytes: a 16
    // x 16 picture in 16 colours has 4.
    switch (element) {
        case readable::eKeyIcons:
            if (systems::uibuttons::isOpen())
                for (const UiButtonIcon& icon : systems::uibuttons::iconObjs) out.obj(icon.attr2, 4);
            // (The controls popup draws its keys from sets of its own.)
            if (ov::controlspopup::popupState != ov::controlspopup::psClosed)
                for (const OBJ_ATTR* o : {&ov::controlspopup::state.templates.controllerIconsObj,
                                          &ov::controlspopup::state.templates.keyboardIconsObj})
                    if (o->fill)
                        out.graphic(o->attr2, static_cast<uint16_t>(o->fill),
                                    korri::graphics::staticGfxData[o->fill].frameCount);
            break;
        case readable::ePicker:
            // The menu can exist before its picker has its sprites, hence the second test.
            if (pda::vars && pda::vars->picker.initialised) {
                const auto& p = pda::vars->picker;
                out.obj(p.bigIcon, 16);
                // Only the first count entries of icons are in use.
                for (int i = 0; i < p.count; ++i) out.obj(p.icons[i].obj, 4);
                for (const OBJ_ATTR* o : {&p.leftEnd, &p.rightEnd, &p.strip}) out.obj(*o, 8);
                out.obj(p.plate, 4);
            }
            break;
        case readable::eStatboxIcon:
            // The pointer alone is not enough: the box must also be alive for its icon to hold
            // tiles.
            if (const auto* box = pda::widget_statbox::curStatbox; box && box->alive) out.obj(box->iconObj, 16);
            break;
        case readable::eSideTabs:
            // Two screens have such tabs, the scorecards and the friend popup. Both are looked at,
            // each behind its own flag for having its tiles.
            if (const auto& v = pda::app_scorecards::scorecardAppVars; v && v->panelSpritesAllocated)
                for (const int first : {v->arrowTiles, v->tabEndTiles, v->tabMiddleTiles}) out.tiles(first, 4);
            if (ov::friendpopup::state.popup.panelLoaded)
                for (const int first : ov::friendpopup::state.popup.panelTiles) out.tiles(first, 4);
            break;
        case readable::eItemsPointer:
            if (const auto& v = pda::app_inventory::vars) appSprite(out, v->cursor);
            break;
        case readable::eTaskStamps:
            if (const auto& v = pda::app_tasks::vars) {
                appSprite(out, v->badge);
                appSprite(out, v->tick);
            }
            break;
        case readable::eItemIcons:
            // Each slot has a range of its own, so the ranges are added one by one and need not
            // adjoin.
            if (const auto& v = pda::app_inventory::vars)
                for (const pda::app_inventory::Slot& slot : v->slots) out.tiles(slot.tile, 8);
            break;
        case readable::eTaskIcons:
            if (const auto& v = pda::app_tasks::vars) appSprite(out, v->icons);
            break;
        case readable::eSweeperCells:
            if (const auto& v = pda::app_minesweeper::vars) appSprite(out, v->cellImages);
            break;
        case readable::eTrackIcons:
            if (const auto& v = pda::app_mediaplayer::vars) appSprite(out, v->rowIcons);
            break;
        case readable::eRoomMapRooms:
            if (const auto& v = pda::app_roommap::vars)
                for (const uint16_t chunk : v->chunks) out.tiles(chunk, 4);
            break;
        case readable::eTaskBars:
            if (const auto& v = pda::app_tasks::vars) appSprite(out, v->bar);
            break;
        case readable::eSweeperPointer:
            if (const auto& v = pda::app_minesweeper::vars) appSprite(out, v->cursor);
            break;
        case readable::eTrackBar:
            if (const auto& v = pda::app_mediaplayer::vars) {
                appSprite(out, v->barMiddle);
                appSprite(out, v->barCap);
            }
            break;
        case readable::eTrackCursor:
            if (const auto& v = pda::app_mediaplayer::vars) appSprite(out, v->cursor);
            break;
        case readable::eTrackMarker:
            if (const auto& v = pda::app_mediaplayer::vars) appSprite(out, v->marker);
            break;
        case readable::eRoomMapIcons:
            if (const auto& v = pda::app_roommap::vars) appSprite(out, v->iconSprite);
            break;
        case readable::eConfetti:
            if (const auto* c = systems::confetti::confettiSys)
                for (const auto& kind : c->kinds) out.obj(kind.attr2, 4);
            break;
        case readable::ePresent:
            if (const auto& v = pda::app_installer::vars)
                for (const auto* a : {&v->presentImages, &v->lidImage, &v->ribbonImage}) appSprite(out, *a);
            break;
        case readable::eRainbowBanner:
            // These banners are text and not sprites, so they are found through the ledger, by the
            // first pixels of the two texts wherever it has them.
            for (const uint16_t id : {txtNewFriend, txtSccHighScore})
                for (const uint32_t at : readable::ledger::firstPixelsOf(drune::translations::getText(id))) out.at(at);
            break;
        case readable::eHoldTag:
            if (ov::helppopup::state.held) out.obj(ov::helppopup::state.holdObj, 4);
            break;
        case readable::eHelper:
            if (ov::helppopup::state.held)
                for (int k = 0; k < 6; ++k) {
                    // (Its pieces are graphics gfxHelper on, each in tiles of its own.)
                    const auto& g = korri::graphics::staticGfxData[korri::graphics::gfxHelper + k];
                    // The size is in units of four bytes: 64 of them are 256 bytes, or 8 tiles.
                    out.tiles(ov::helppopup::state.helper.tiles[k], static_cast<int>(g.imageSize * 4 / 32));
                }
            break;
        case readable::eMissionBadges:
            if (ov::missionspopup::state.held) {
                const auto& t = ov::missionspopup::state.templates;
                // The template's fill field names the graphic and attr2 gives its first tile; the
                // highlight is reported with 4 frames, the pawstar with the default.
                out.graphic(t.panelHighlightObj.attr2, static_cast<uint16_t>(t.panelHighlightObj.fill), 4);
                out.graphic(t.pawstarObj.attr2, static_cast<uint16_t>(t.pawstarObj.fill));
            }
            break;
        case readable::ePlayerCharacter:
            // Found by graphic and not through an owner's tile numbers, as the ship is below.
            readable::probe::showing({korri::graphics::gfxPlayer, korri::graphics::gfxShield}, out);
            break;
        case readable::eShip:
            readable::probe::showing({korri::graphics::gfxShipHullRear, korri::graphics::gfxShipHullFront,
                                      korri::graphics::gfxShipCabinRear, korri::graphics::gfxShipCabinFront},
                                     out);
            break;
        case readable::eTalkArrow:
            for (const systems::world::TalkArrow& a : systems::world::state.arrows)
                if (a.obj.attr2) out.obj(a.obj, 1);  // (one that holds its tile)
            break;
        default:
            break;
    }
    // Runs after the switch for each element, its default case included, because the elements of
    // the other screens are known to these two functions alone. The planted one returns at once
    // unless its screen is up.
    frontElement(element, out);
    plantedElement(element, out);
}

}  // namespace

// Collects the ranges afresh on each call, since sprites can move to other tiles between frames,
// and copies them into the caller's array with max as its limit.
PROBE_EXPORT int32_t readableElement(int32_t element, uint32_t* ranges, int32_t max) {
    Ranges out;
    elementOf(element, out);
    return out.copy(ranges, max);
}

// Both arrays belong to the caller, each with its own limit.
PROBE_EXPORT int32_t readableTexts(readable::TextRecord* out, int32_t max, readable::InkPixel* pixels,
                                   int32_t maxPixels) {
    return readable::ledger::snapshot(out, max, pixels, maxPixels);
}

// The ledger starts watching before the boot, so that text written while the game starts is
// recorded too.
PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    readable::ledger::watch();
    probe::bootGame(block);
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        // Comes before the game's update, so the ledger is swept ahead of anything this frame
        // writes.
        readable::ledger::sweep();
        // Written again each frame, and before the update, so the lock holds even where the game
        // has cleared it in the frame before.
        if (gHeld) systems::player::state.invincibilityLock = 1;
        // This hook and the one after the update enclose exactly one game frame; neither may move
        // to the other side of korriUpdate.
        dialogueBeforeFrame();
        korriUpdate();
        dialogueAfterFrame();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

// The planted screen counts on this width: it puts its corner label at 320 - 10 to make it run
// past the right edge.
PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
