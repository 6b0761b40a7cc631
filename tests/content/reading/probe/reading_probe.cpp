// The reading probe: the game module booted as usual, then sent to the
// screens whose numbers the reading test reads back off the picture. The
// test drives it through the functions below, between frames:
//   readingLanguage(l)       the language from now on
//   readingEnter(level)      travel to the level as the level tour does
//   readingStands(level)     the level's scene is current and its spawner open
//   readingSay(line)         one of the lines below spoken through the dialogue
//                            box, formatted and revealed as a script's line is
//                            (shown whole at once)
//   readingLineShown()       the box is up and its line written whole
//   readingToast()           the toast of a capture (12 of 17 creatures)
//   readingToastShown()      the toast has slid in and stands
//   readingScene(screen)     one of the screens below entered: the prison's
//                            day card (day 12), the arcade's title (its best
//                            score 123456), the handheld menu's tasks, its
//                            minesweeper (best time 137)
//   readingSceneShown(s)     it stands, its texts written
//   readingGlyph(font, code, cell) the glyph of a character in the dialogue
//                            font (0) or the small font (1): its pixels into
//                            cell (16 x 16, row by row: 0 clear, 1 ink,
//                            2 shadow); returns its advance (0: no glyph)
//   readingFontHeight(font)  the font's line height
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "abi/velmo_abi.h"
#include "actors/shard/counter.h"
#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/translations/translations.h"
#include "korri/irq.h"
#include "main.h"
#include "savedata.h"
#include "scenes/lilac_force_title.h"
#include "scenes/pda/app_minesweeper.h"
#include "scenes/pda/app_tasks.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/prison_day.h"
#include "scripts/steps.h"
#include "scripts/trainstationscripts_internal.h"
#include "scripts/zootelscripts_internal.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/leveldata.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "tests/content/levels/tour_travel.h"
#include "tests/support/glyph_cell.h"
#include "tests/support/probe_boot.h"
#include "toasts.h"
#include "wendle/utils.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace box = systems::overlay::dialogue;
namespace shard = actors::shard;
namespace pda = scenes::pda;

// The lines of readingSay: a speaker, a text and the values it is formatted with.
struct Line {
    uint8_t speaker;
    uint16_t text;
    int values[2];
};
constexpr Line kLines[] = {
    // The station: the price of the repair, a number written in the line.
    {scripts::trainstationscripts::detail::kSbooch, txtsbooch_torepairthehyperdriveillneed10000shards, {0, 0}},
    // The zootel's count of kinds, one number formatted into the line.
    {scripts::zootelscripts::detail::kZookeeper, txtzookeeper_wehavedvarietiesstraightoutofsaltsoupbasin, {12, 0}},
    // Its occupancy, two numbers: the guests, then the rooms.
    {scripts::zootelscripts::detail::kZookeeper, txtzookeeper_ouroccupancyrateisnowddexciting, {12, 17}},
};

enum Screen : int32_t { kPrisonDay, kArcadeTitle, kTasks, kSweeper };

// The handheld menu opened on an app, as the pause key opens it.
void openApp(uint8_t app) {
    const uint16_t bit = static_cast<uint16_t>(1u << app);
    savedata::sav.appsGranted |= bit;
    savedata::sav.appsInstalled |= bit;
    pda::pda_setTrueAppKind(app);
    systems::overlay::setOverlayImpl(systems::overlay::okNone);
    drune::scenes::beginSubscene(&pda::Pda);
}

const drune::scenes::SceneObj* sceneOf(int32_t screen) {
    switch (screen) {
        case kPrisonDay: return &scenes::prison_day::PrisonDay;
        case kArcadeTitle: return &scenes::lilac_force_title::DozidOzivoTitle;
        default: return nullptr;
    }
}

const TFont* fontOf(int32_t font) { return font == 0 ? &DialogueFont : &SmallFont; }

}  // namespace

PROBE_EXPORT void readingLanguage(int32_t language) {
    wendle::guarded([language] { setLanguage(static_cast<uint8_t>(language)); });
}

PROBE_EXPORT void readingEnter(int32_t level) {
    wendle::guarded([level] { levels_tour::travelTo(level); });
}

PROBE_EXPORT bool readingStands(int32_t level) { return levels_tour::arrived(level); }

PROBE_EXPORT void readingSay(int32_t index) {
    wendle::guarded([index] {
        const Line& l = kLines[index];
        systems::cutscene::preSay(l.speaker);
        scripts::steps::formatLine(utils::commonTextBuffer, utils::kCommonTextBufferSize,
                                   drune::translations::getText(l.text, getLanguage()), l.values[0], l.values[1]);
        box::doReveal();
        box::skip();
    });
}

PROBE_EXPORT bool readingLineShown() {
    return box::state.dialogueState == 8 && !box::state.isRevealing && box::state.popupY == 132;
}

PROBE_EXPORT void readingToast() {
    wendle::guarded([] {
        // As a capture makes it (systems/capture.cpp): the count, then the total.
        auto* text = static_cast<char*>(std::calloc(systems::capture::kToastBytes, 1));
        const uint8_t language = getLanguage();
        systems::capture::formatCaptureToast(text, drune::translations::getText(txtCreatureCaptured, language),
                                             language, 12, 17);
        toasts::showToast(600, text, true, toasts::kTagOneOff, 0);
    });
}

PROBE_EXPORT bool readingToastShown() {
    return shard::hud.counterState == shard::csShown && shard::hud.counterPos.y == shard::kShownY;
}

PROBE_EXPORT void readingScene(int32_t screen) {
    wendle::guarded([screen] {
        savedata::sav.prisonDay = 12;
        savedata::sav.dozidOzivoBestScore = 123456;
        if (screen == kTasks) {
            // Heaven's gate known, 12 of its 50 friends made: its line
            // "make 50 friends" is a number written in the text.
            constexpr uint32_t kCouncilVisited = 1u << 9;
            savedata::sav.echelonFlags |= kCouncilVisited;
            savedata::sav.friendCount = 12;
            openApp(pda::pakTasks);
            return;
        }
        if (screen == kSweeper) {
            // Its message a formatted number among key prompts: the best time.
            savedata::sav.minesweeperWins = 3;
            savedata::sav.minesweeperBestTime = 137;
            openApp(pda::pakMinesweeper);
            return;
        }
        drune::scenes::setScene(sceneOf(screen));
    });
}

PROBE_EXPORT bool readingSceneShown(int32_t screen) {
    if (screen == kTasks) {
        auto* tasks = pda::app_tasks::vars.get();
        return drune::scenes::currentScene == &pda::Pda && pda::vars && pda::vars->ready && tasks &&
               tasks->phase >= 3 && pda::pdacommon::done(&tasks->slide);
    }
    if (screen == kSweeper) {
        auto* sweeper = pda::app_minesweeper::vars.get();
        return drune::scenes::currentScene == &pda::Pda && pda::vars && pda::vars->ready && sweeper &&
               sweeper->phase >= 3 && pda::pdacommon::done(&sweeper->slide);
    }
    return drune::scenes::currentScene == sceneOf(screen);
}

PROBE_EXPORT int32_t readingGlyph(int32_t font, int32_t code, uint8_t* cell) {
    return test::glyphCell(*fontOf(font), code, cell);
}

PROBE_EXPORT int32_t readingFontHeight(int32_t font) { return fontOf(font)->charH; }

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::bootGame(block, [] {
        namespace station = scripts::trainstationscripts::detail;
        // The station as after its arrival.
        savedata::sav.echelonFlags |= station::efArrivalPlayed;
        drune::scenes::status = drune::scenes::ssIdle;
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] { korriUpdate(); });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
