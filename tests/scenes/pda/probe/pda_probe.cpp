// A game module of one stand-in level for pictures of the handheld menu: a
// plain landscape on background 1 with the overlay system, whose pause key
// opens the menu over it as in play; the menu's exit procedure counts its
// runs. Frames run as the game's do, with the real vertical-blank handler.
//
// Keys held at the first frame pick the save and the language: none a new
// game in English; A a save with every app granted and a friend and a game
// played, whose media player is not installed yet; B the same in Arabic;
// Select the same in Simplified Chinese; L with A or B the full save with
// the media player installed, 25 more items (the battery used) and eleven
// tracks found; R with them the room map over level 34 (its crash site,
// observatory and garden discovered, the camera and the player in the
// crash site), Down
// with them no level (the room map without a map).
//
// Words the harness reads: I/O 0x300 the exit procedure's runs, 0x302 1 while
// the menu is the scene, 0x304 the app shown, 0x306 the selected icon's raw
// kind, 0x308 the selected icon, 0x30A the icons listed, 0x30C the saved
// picture, 0x30E the picture shown, 0x310 the band's first line + 10,
// 0x312 the visual's frame count, 0x314 the app busy, 0x316 the menu
// exiting, 0x318 the menu ready, 0x31A the room map's (else the stand-in) window's
// x + 256, 0x31C its y + 256, 0x31E the kinds listed, four bits each (first low);
// the settings app's 0x320 cursor, 0x322 scroll, 0x324 state, and 0x326 the
// controls popup's state; 0x328 the inventory's, tasks', sweeper's or media player's
// phase (whichever is shown), 0x32A the media player's playing state,
// 0x32C the installer's step (the room map's phase shares 0x328).
#include <cstdint>
#include <cstring>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/pda/app_installer.h"
#include "scenes/pda/app_inventory.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scenes/pda/app_roommap.h"
#include "scenes/pda/app_minesweeper.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/app_tasks.h"
#include "systems/overlay/controlspopup.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "systems/delaydraw.h"
#include "systems/overlay.h"
#include "systems/player.h"
#include "systems/uibuttons.h"
#include "systems/world.h"
#include "systems/visuals/vis_pda.h"
#include "tests/support/probe_frame.h"
#include "tests/support/probe_landscape.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace sys = drune::systems;
namespace pda = scenes::pda;
namespace vis = systems::visuals::vis_pda;

constexpr uint32_t kWords = 0x300;
constexpr uint32_t kBg1Block = 28;
bool gStarted = false;
uint16_t gExits = 0;


// The landscape in bank 4 and character block 3, under the handheld's layers.
constexpr probe::Landscape kLandscape = {
    .screenBlock = kBg1Block, .charBlock = 3, .bank = 4, .groundRow = 16, .priority = 2, .zeroOffsets = true};
void drawLandscape() { probe::drawLandscape(kLandscape); }

void onExit() { ++gExits; }

// The overlay system reads the pause key and opens the menu, as in play.
void levelShow() {
    drawLandscape();
    drune::scenes::display = 0x1240;  // background 1, sprites, one-dimensional sprite tiles
    openOverlaySys();
}
void levelResume() { drawLandscape(); }
void levelUpdate() {
    if (!pda::isExiting()) pda::setExitCallback(onExit);
}
void nothing() {}
constexpr drune::scenes::SceneObj kLevel = {
    .show = levelShow, .hide = nothing, .resume = levelResume, .update = levelUpdate, .draw = nothing};

void fullSave() {
    savedata::sav.appsGranted = 0x03FE;
    savedata::sav.appsInstalled = static_cast<uint16_t>(0x03FE & ~(1u << pda::pakMediaPlayer));
    savedata::addFriend(9);
    savedata::sav.minesweeperWins = 1;
}

// Items and tracks for the apps' pictures.
void appsSave() {
    savedata::sav.appsInstalled = savedata::sav.appsGranted;
    int given = 0;
    for (int k = 2; k < pickups::kKindCount && given < 25; ++k) {
        if (pickups::isStackedGroup(pickups::groupOf(static_cast<uint8_t>(k)))) continue;
        savedata::addPickup(static_cast<uint8_t>(k));
        ++given;
    }
    savedata::addPickup(pickups::pkCassettediskOutpost);
    savedata::setBit(savedata::sav.pickupUsed, pickups::pkBattery);
    savedata::sav.tracksUnlocked = 0x1003FF;
}

void start(uint16_t held) {
    savedata::reset(false);
    if (held & (hw::keyA | hw::keyB | hw::keySelect)) fullSave();
    if (held & hw::keyL) appsSave();
    if (held & hw::keyB) setLanguage(6);
    if (held & hw::keySelect) setLanguage(4);
    if (held & hw::keyR) {
        systems::world::state.currentLevelId = 34;
        savedata::sav.roomsDiscovered[34] = 0b111;
        drune::systems::camera::state.cameraCenter = {78 * 16, 20 * 16};
        systems::player::state.center = {74 * 16, 26 * 16};
    }
    if (held & hw::keyDown) systems::world::state.currentLevelId = -1;
    openDelayDrawSys();
    openUibuttonsSys();
    openFaderSys();
    sys::fader::setFade(0);
    drune::scenes::setScene(&kLevel);
    gStarted = true;
}

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    auto put = [mem](int i, int v) { mem->reg16(kWords + 2 * i) = static_cast<uint16_t>(v); };
    const pda::PdaVars* v = pda::vars.get();
    put(0, gExits);
    put(1, drune::scenes::currentScene == &pda::Pda);
    put(2, pda::appKind);
    put(3, pda::pdacommon::trueAppKind);
    put(4, v ? static_cast<int>(v->picker.selected) : -1);
    put(5, v ? static_cast<int>(v->picker.count) : 0);
    put(6, savedata::sav.pdaBackground);
    put(7, vis::state.chosenBg);
    put(8, static_cast<int>(vis::state.posY + 10));
    put(9, static_cast<int>(vis::state.n));
    put(10, pda::pdacommon::appIsBusy);
    put(11, pda::pdaIsExiting);
    put(12, v ? v->ready : 0);
    const auto* roomMap = pda::app_roommap::vars.get();
    put(13, (roomMap ? roomMap->slide.x >> 8 : 0) + 256);
    put(14, (roomMap ? roomMap->slide.y >> 8 : 0) + 256);
    int kinds = 0;
    for (int i = 0; v && i < v->picker.count && i < 4; ++i) kinds |= v->picker.icons[i].kind << (4 * i);
    put(15, kinds);
    namespace settings = scenes::pda::app_settings;
    put(16, static_cast<int>(settings::cursorIndex));
    put(17, static_cast<int>(settings::scrollOffset));
    put(18, settings::vars ? settings::vars->appState : 0);
    put(19, systems::overlay::controlspopup::popupState);
    int phase = 0;
    if (pda::app_inventory::vars) phase = pda::app_inventory::vars->phase;
    if (pda::app_tasks::vars) phase = pda::app_tasks::vars->phase;
    if (pda::app_mediaplayer::vars) phase = pda::app_mediaplayer::vars->phase;
    if (pda::app_minesweeper::vars) phase = pda::app_minesweeper::vars->phase;
    if (pda::app_roommap::vars) phase = pda::app_roommap::vars->phase;
    put(20, phase);
    put(21, pda::app_mediaplayer::musicPlayingState);
    put(22, pda::app_installer::vars ? pda::app_installer::vars->step : 0);
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::startByHand(block);
}

// The game's frame, with player 0's game keys read from the handheld keys
// (the harness has no keyboard or gamepad): A confirm, B cancel, Select
// weapon switch, Start pause, R look, L charge.
PROBE_EXPORT void korriAppUpdate() {
    const uint16_t held = probe::heldKeys();
    if (!gStarted) start(held);
    probe::readInput();
    gameinput::PlayerControls& c = gameinput::controls[0];
    c.keysNow = 0;
    for (int k = 0; k < 10; ++k)
        if (held & (1u << k)) c.keysNow |= 1u << gameinput::GkMap[k];
    probe::sceneFrame();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
