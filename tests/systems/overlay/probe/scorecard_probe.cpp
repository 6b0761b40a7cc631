// A game module of one stand-in level for pictures of the scorecard and the
// palette picker: the probes' landscape with the overlay, fader and button
// systems as a level opens them, and the popup shown through the overlay
// system once the level is up, as the story scripts show them. I/O word
// 0x320, written before the first frame, picks the case (see kCases); with
// 0x322 set the palette picker comes up instead (in the case's language),
// beside a figure in the player's palette; with 0x324 set the help popup
// of record 0x324 - 1 for player one. A is player one's confirm key,
// Start the pause key, the pad the menu keys.
//
// Words the harness reads: 0x300 the current overlay kind, 0x302 the card's
// (or the picker's) state, 0x304 the completions run, 0x306 the pause count
// for the next frame, 0x308 the palette applied, 0x30A the palette saved.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "savedata.h"
#include "systems/delaydraw.h"
#include "systems/overlay.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/palettepicker.h"
#include "systems/overlay/scorecard.h"
#include "systems/playerpalettes.h"
#include "systems/uibuttons.h"
#include "tests/support/probe_landscape.h"
#include "tests/support/probe_frame.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ov = systems::overlay;

bool pickerMode() { return korriMem()->reg16(0x322) != 0; }

struct Case {
    uint8_t language;
    uint8_t minigame;
    bool custom;
    int32_t score;
    bool highScore;
    uint16_t fish;          // fish kinds caught
    uint16_t sweeperTime;   // seconds
    int32_t playerPalette;
};
constexpr Case kCases[] = {
    {0, 1, false, 0, true, 0xFFF, 999, 0},          // 0: every fish, a new best, English
    {6, 1, false, 0, true, 0xFFF, 999, 0},          // 1: the same in Arabic
    {0, 2, true, 179 * 870, false, 0, 999, 5},      // 2: the woofer at B, another colour set
    {4, 8, true, 25000 * 256, false, 0, 999, 0},    // 3: the shooter in Chinese
    {7, 0, false, 0, false, 0, 999, 0},             // 4: a new game's sweeper time in German
    {6, 0, false, 0, false, 0, 95, 0},              // 5: a sweeper time in Arabic
    {3, 7, true, 600 * 256, true, 0, 999, 0},       // 6: the endless burger in Japanese
};

bool gStarted = false;
uint16_t gCompletions = 0;

void completed() { ++gCompletions; }

void nothing() {}
void drawFigure();
constexpr drune::scenes::SceneObj kLevel = {.show = probe::showLandscapeLevel, .hide = nothing, .update = nothing, .draw = drawFigure};

void start() {
    const uint16_t pick = korriMem()->reg16(0x320);
    const Case& c = kCases[pick < sizeof kCases / sizeof kCases[0] ? pick : 0];
    savedata::reset(false);
    setLanguage(c.language);
    savedata::sav.fishKindsCaught = c.fish;
    savedata::sav.minesweeperBestTime = c.sweeperTime;
    savedata::sav.playerPalette = c.playerPalette;
    drune::scenes::setScene(&kLevel);
    gStarted = true;
}

// Once the level is up (its overlay system open), the card is shown.
void showOnce() {
    static bool shown = false;
    if (shown || !ov::state.overlaySys) return;
    shown = true;
    const uint16_t pick = korriMem()->reg16(0x320);
    const Case& c = kCases[pick < sizeof kCases / sizeof kCases[0] ? pick : 0];
    if (const uint16_t help = korriMem()->reg16(0x324))
        ov::showHelpPopup(help - 1, 0, completed);
    else if (pickerMode())
        ov::showPalettePickerPopup(completed);
    else
        ov::showScorecardPopup(c.minigame, completed, c.custom, c.score, c.highScore);
}

// The figure that shows the picker's live preview: the player's first frame
// in a bank of its own that takes the palette applied each frame.
struct Figure {
    OBJ_ATTR obj;
    bool made;
};
Figure gFigure = {};
void drawFigure() {
    if (!pickerMode()) return;
    if (!gFigure.made) {
        const int tile = korri::kit::obj_tile_manager::allocObjTiles(16, 4);
        const int bank = korri::kit::pal_manager::allocObjPal();
        gFigure.obj = scenes::pda::parts::makeObj(scenes::pda::parts::kSquare, 2, tile, bank, 1);
        scenes::pda::parts::copyFrame(tile, korri::graphics::gfxPlayer, 0);
        gFigure.made = true;
    }
    systems::playerpalettes::applyPlayerPalette(scenes::pda::parts::bankOf(gFigure.obj));
    scenes::pda::parts::put(gFigure.obj, 24, 96);
}

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(0x300) = ov::state.currentOverlay;
    mem->reg16(0x302) = pickerMode() ? ov::palettepicker::state.pickerState : ov::scorecard::state.popupState;
    mem->reg16(0x308) = static_cast<uint16_t>(systems::playerpalettes::state.playerPaletteIndex);
    mem->reg16(0x30A) = static_cast<uint16_t>(savedata::sav.playerPalette);
    mem->reg16(0x304) = gCompletions;
    mem->reg16(0x306) = static_cast<uint16_t>(drune::systems::nextPauseVal);
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::startByHand(block);
}

PROBE_EXPORT void korriAppUpdate() {
    const uint16_t held = probe::heldKeys();
    probe::readInput();
    gameinput::controls[0].keysNow =
        probe::gameKeys(held, {{hw::keyA, gameinput::gkConfirm}, {hw::keyStart, gameinput::gkPause}});
    if (!gStarted) start();
    probe::sceneFrame(showOnce);
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
