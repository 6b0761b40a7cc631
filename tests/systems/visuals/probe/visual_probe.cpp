// A game module of one level-like scene for pictures of the area visuals:
// the test level's playfield on background 2 through the tile engine, the
// camera following a scripted point, and one visual behind, opened as a
// level's show opens it. WENDLE_VISUAL_PROBE names the visual and the two
// camera positions (screen top-left in the world): "<name> x1 y1 x2 y2";
// the camera is at the first while R is up and moves to the second while R
// is held. An optional sixth word after the save flags names a mode: what a
// story script would have set for the visual (a pulse's step, the lift's
// finale, the darkness and its spotlights), held every frame. Frames run as the game's do: the scene and systems update, the
// real vertical-blank handler draws.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/visuals.h"
#include "korri/irq.h"
#include "korri/platform.h"
#include "main.h"
#include "savedata.h"
#include "systems/world.h"
#include "systems/visuals/vis_artificialcore.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/visuals/vis_elevator.h"
#include "systems/visuals/vis_mall.h"
#include "systems/visuals/vis_trainstation.h"
#include "systems/visuals/vis_xenolith.h"
#include "tests/support/visual_catalogue.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace cam = drune::systems::camera;

const test::VisualEntry* gVisual = nullptr;
bool gPlayfield = true;  // the council fight's walls take background 2 themselves
int32_t gPos[4] = {};
char gMode[64] = {};

// ---- modes: what the scripts set, held on every frame before the visual's
// update (the scene updates first).
namespace core = systems::visuals::vis_artificialcore;
namespace elevator = systems::visuals::vis_elevator;
namespace upper = systems::visuals::vis_echelonupper;
namespace mall = systems::visuals::vis_mall;
namespace station = systems::visuals::vis_trainstation;
namespace xeno = systems::visuals::vis_xenolith;

// The dark planet's circles of light, drawn every frame as lamps and eyes
// draw theirs: a small one, two large ones whose lower halves come from the
// line-match interrupt, one whose centre lies above the screen (its lower
// quadrants only) and one too small to draw.
void drawXenoCircles(drune::systems::System*) {
    xeno::xenolith_drawIllumination({56, 60}, {200, 200});
    xeno::xenolith_drawIllumination({150, 110}, {512, 512});
    xeno::xenolith_drawIllumination({262, 70}, {420, 300});
    xeno::xenolith_drawIllumination({250, -24}, {480, 480});
    xeno::xenolith_drawIllumination({300, 160}, {2, 2});
}
const char* xenoCirclesName() { return "xeno_circles"; }
void xenoCirclesIdle(drune::systems::System*) {}
void xenoCirclesClose(drune::systems::System* s) { s->procs = nullptr; }
const drune::systems::SystemProcs kXenoCircles = {.draw = drawXenoCircles,
                                                  .update = xenoCirclesIdle,
                                                  .close = xenoCirclesClose,
                                                  .suspend = xenoCirclesIdle,
                                                  .resume = xenoCirclesIdle,
                                                  .getName = xenoCirclesName};
void openXenoCircles() {
    auto* sys = drune::systems::newSystem<drune::systems::System>(&kXenoCircles);
    sys->order = 100;
    drune::systems::addSystem(sys);
}
// The sky held at one frame of a lightning sequence, flashes allowed.
void holdLightning(int64_t index) {
    xeno::state.xenolithSkyState = xeno::xsRegular;
    xeno::state.lightningIndex = index - 1;  // the update steps it on
}

// The level's visual condition the modes set.
uint32_t gCond = 0;
uint32_t condition() { return gCond; }
void useCondition(uint32_t c) {
    gCond = c;
    drune::systems::visuals::state.visualCond = condition;
}
// A repaired station (its trains shown) with that condition.
void repairedWith(uint32_t c) {
    savedata::sav.echelonFlags = 1 << 5;
    useCondition(c);
}
bool rHeld() { return (~korriMem()->reg16(hw::reg::KEYINPUT) & hw::keyR) != 0; }

void holdPulse(uint64_t index) { core::state.fadeIndex = index == 0 ? 257 : index - 1; }

struct Mode {
    const char* name;
    void (*start)();  // once, after the visual opened
    void (*hold)();   // every frame
};

void none() {}

const Mode kModes[] = {
    {"pulse_low", none, [] { holdPulse(0); }},
    {"pulse_high", none, [] { holdPulse(150); }},
    {"finale",
     [] {
         elevator::elevatorPhase = 1;
         elevator::elevatorFGStartPos = static_cast<int16_t>(gPos[1]);  // the finale begins at the first position
         elevator::elevatorFade = 3200;  // eight frames from its end
     },
     none},
    {"dark_one",
     [] {
         upper::vis_setToDarkness();
         upper::setupRudodirSpotlight();
         upper::state.darknessAlpha = upper::state.darknessAlphaTarget = 224;
         upper::state.spotLightScale = upper::state.spotLightScaleTarget = 4096;
     },
     none},
    {"dark_two",
     [] {
         upper::vis_setToDarkness();
         upper::setupCherubSpotlights();
         upper::state.darknessAlpha = upper::state.darknessAlphaTarget = 200;
         upper::state.spotLightScale = upper::state.spotLightScaleTarget = 4096;
     },
     none},
    {"dark_closed",
     [] {
         upper::vis_setToDarkness();
         upper::setupCherubSpotlights();
         upper::state.darknessAlpha = upper::state.darknessAlphaTarget = 256;
         upper::state.spotLightScale = upper::state.spotLightScaleTarget = 0;
     },
     none},
    {"door", [] { upper::vis_activateDoorPalCycle(); }, none},
    // Switching visuals: the condition 1 before the visual opens, 0 from the
    // second position (while R is held) on, or the other way round.
    {"cond_1_then_0", none, [] { useCondition(rHeld() ? 0 : 1); }},
    {"cond_0_then_1", none, [] { useCondition(rHeld() ? 1 : 0); }},
    {"bulb", [] { savedata::sav.rumblyFlags = 1 << 6; }, none},
    // The station: lights (condition 1, not repaired), or the trains of a
    // repaired station (condition 0 purple, 2 green), each train held at
    // its platform for the pictures.
    {"station_lights", none, [] { useCondition(rHeld() ? 0 : 1); }},
    {"station_purple", [] { station::moveToStop(station::state.trainPurple); }, [] { repairedWith(0); }},
    {"station_green", [] { station::moveToStop(station::state.trainGreen); }, [] { repairedWith(2); }},
    // The storyboard: the purple train told to stop 400 pixels before its
    // platform; while R is held it is told to leave.
    {"station_story",
     [] {
         station::setPos(station::state.trainPurple, station::state.trainPurple.stopX - 400 * 256);
         station::setStopping(station::state.trainPurple, 1);
     },
     [] {
         repairedWith(0);
         if (rHeld()) station::setStopping(station::state.trainPurple, 0);
     }},
    {"xeno_circles", [] { savedata::opts.flashing = 1; openXenoCircles(); }, [] { holdLightning(0); }},
    {"xeno_flash", [] { savedata::opts.flashing = 1; openXenoCircles(); }, [] { holdLightning(28); }},
    {"xeno_flash_reduced", [] { savedata::opts.flashing = 0; openXenoCircles(); }, [] { holdLightning(28); }},
    {"spotlight",
     [] {
         mall::vis_mall_activateSpotlight();
         mall::state.spotLightX = 1200;
         mall::state.darknessAlpha = mall::state.darknessAlphaTarget = 224;
         mall::state.spotLightScale = mall::state.spotLightScaleTarget = 4096;
     },
     none},
};

const Mode* gModeEntry = nullptr;

// ---- the test level's playfield: ledges and a floor of warm stone with lit
// top edges, on a map that repeats every 1024 x 512 pixels.
constexpr int kMapW = 128;  // 8-pixel cells
constexpr int kMapH = 64;
constexpr int kStartTid = 1;
enum Tile : uint32_t { kNone, kTop, kFill, kLedge, kLedgeUnder, kTileCount };

uint8_t gTiles[(kTileCount - 1) * 32];
uint32_t gMap[kMapW * kMapH];
uint16_t gPalette[16];

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10); }

void setPixel(Tile t, int x, int y, int colour) {
    uint8_t& byte = gTiles[(t - kStartTid) * 32 + y * 4 + x / 2];
    byte = static_cast<uint8_t>((x & 1) ? (byte & 0x0F) | colour << 4 : (byte & 0xF0) | colour);
}

void makePlayfield() {
    // 1 lit edge, 2 edge shade, 3 stone, 4 stone dark, 5 stone speck
    gPalette[1] = rgb(216, 200, 152);
    gPalette[2] = rgb(160, 136, 96);
    gPalette[3] = rgb(112, 92, 76);
    gPalette[4] = rgb(84, 68, 60);
    gPalette[5] = rgb(132, 112, 92);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool speck = (x * 5 + y * 3) % 11 == 0;
            const bool seam = (x + y * 8) % 29 == 0;
            setPixel(kTop, x, y, y == 0 ? 1 : y == 1 ? 2 : speck ? 5 : 3);
            setPixel(kFill, x, y, seam ? 4 : speck ? 5 : 3);
            setPixel(kLedge, x, y, y == 0 ? 1 : y == 1 ? 2 : y < 7 ? (speck ? 5 : 3) : 4);
            setPixel(kLedgeUnder, x, y, y < 2 ? 4 : 0);
        }
    auto put = [](int cx, int cy, Tile t) { gMap[(cy & (kMapH - 1)) * kMapW + (cx & (kMapW - 1))] = t; };
    for (int cy = 58; cy < 61; ++cy)
        for (int cx = 0; cx < kMapW; ++cx) put(cx, cy, cy == 58 ? kTop : kFill);
    for (int cx = 0; cx < kMapW; ++cx) put(cx, 61, kLedgeUnder);
    struct Ledge {
        int x, y, length;
    };
    constexpr Ledge kLedges[] = {{4, 8, 10},  {30, 14, 8},  {52, 6, 12},  {78, 16, 9},  {100, 9, 14},
                                 {14, 26, 12}, {44, 32, 7},  {64, 24, 10}, {92, 30, 12}, {116, 22, 8},
                                 {6, 42, 8},  {34, 46, 14}, {70, 40, 9},  {104, 44, 10}};
    for (const Ledge& l : kLedges)
        for (int i = 0; i < l.length; ++i) {
            put(l.x + i, l.y, kLedge);
            put(l.x + i, l.y + 1, kLedgeUnder);
        }
}

// ---- the scene


void aimCamera(bool second) {
    const int32_t* p = gPos + (second ? 2 : 0);
    cam::setCameraTarget({(p[0] + cam::kHalfWidth) * 256, (p[1] + cam::kHalfHeight) * 256});
}

void show() {
    drune::scenes::display = 0x1040;
    openCameraSys();
    aimCamera(false);
    cam::update();
    if (gPlayfield) {
        openTileEngineSys(kMapW, kMapH, gTiles, gMap, gPalette, sizeof gPalette, kStartTid);
        drune::systems::tileengine::populate();
    }
    drune::systems::visuals::state.visualCond = nullptr;
    if (gModeEntry) gModeEntry->hold();
    gVisual->open();
    if (gModeEntry) gModeEntry->start();
}

void update() {
    const uint16_t held = static_cast<uint16_t>(~korriMem()->reg16(hw::reg::KEYINPUT) & 0x3FF);
    aimCamera(held & hw::keyR);
    if (gModeEntry) gModeEntry->hold();
    ++systems::world::state.globalTimer;  // the world's frame counter, as its system would count
}

const drune::scenes::SceneObj kProbeScene = {.show = show, .hide = none, .update = update, .draw = none};

void readRequest() {
    const char* text = std::getenv("WENDLE_VISUAL_PROBE");
    char name[64] = {};
    unsigned flags = 0;
    const int words = text ? std::sscanf(text, "%63s %d %d %d %d %u %63s", name, &gPos[0], &gPos[1], &gPos[2],
                                         &gPos[3], &flags, gMode)
                           : 0;
    if (words != 6 && words != 7)
        korriPanic("visual probe: set WENDLE_VISUAL_PROBE to \"<name> x1 y1 x2 y2 flags [mode]\"", nullptr);
    if (words == 7) {
        for (const Mode& m : kModes)
            if (std::string(m.name) == gMode) gModeEntry = &m;
        if (!gModeEntry) korriPanic("visual probe: no such mode", gMode);
    }
    savedata::sav.outpostFlags = static_cast<uint16_t>(flags);
    gVisual = test::findVisual(name);
    if (!gVisual) korriPanic("visual probe: no such visual", name);
    gPlayfield = gVisual->name != "vis_councilfight_sys";
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    wendle::runModuleInitialisers();
    readRequest();
    makePlayfield();
    drune::scenes::setScene(&kProbeScene);
    korri::irq::enable(korri::irq::iiVBlank);
    korri::irq::put(korri::irq::iiVBlank, wendle::onVBlank);
}

PROBE_EXPORT void korriAppUpdate() {
    drune::scenes::updateScene();
    drune::scenes::canRedrawScene = true;
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
