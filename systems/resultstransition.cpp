/*
 * Closes a two-sided backdrop over the level and then switches to the results scene. Opening loads
 * the four backdrop frames, colours them for both players and restarts the real-time timer; update
 * waits on that timer, moves both halves toward the middle and defers the scene change once they
 * arrive. The positions and scroll live in the shared state rather than in the system, because the
 * results scene goes on using them with moveToward and drawBackdrop.
 */
#include "systems/resultstransition.h"

#include <cstdlib>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "minigames/general/realtime_timer.h"
#include "savedata.h"
#include "systems/playerpalettes.h"

namespace systems::resultstransition {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace rt = minigames::general::realtime_timer;
using drune::systems::System;

constexpr uint8_t kOrder = 250;
constexpr int kTiles = 256;      // the four frames
constexpr int kFrameTiles = 64;  // a 64 x 64 frame
constexpr int kLeftFill = 0, kLeftEdge = 1, kRightFill = 2, kRightEdge = 3;
constexpr int32_t kSound = 71;
constexpr double kCloseAfter = 0.5;  // seconds
constexpr int32_t kScreenW = 320, kScreenH = 180;
constexpr int kHeroColour = 13, kRobotColour = 12;  // of the players' chosen palettes

int tileOf(uint32_t attr2) { return static_cast<int>(attr2 & 0x7FF); }
int bankOf(uint32_t attr2) { return static_cast<int>(attr2 >> 16 & 15); }
gfx::PalUsage& paletteOf(int32_t graphic) { return gfx::palUsages[gfx::staticGfxData[graphic].paletteId]; }

// Coordinates go into the upper halves through 16 bits, so a column starting at y = -1 is stored
// as 0xFFFF. The caller must have checked that an entry is left.
void put(uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t x, int32_t y) {
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = (attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    e.attr1 = (attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    e.attr2 = attr2;
}

// Colour 1 of the backdrop's bank from the hero's chosen palette, colour 2
// from the robot's.
void tint(uint32_t attr2) {
    // A bank is 16 colours long. The colours are written straight into palette memory, so the bank
    // must have been acquired first.
    uint16_t* bank = &korriMem()->objPalMem[bankOf(attr2) * 16];
    bank[1] = playerpalettes::playerColours(playerpalettes::state.playerPaletteIndex)[kHeroColour];
    bank[2] = playerpalettes::rorovazeColours(playerpalettes::state.rorovazePaletteIndex)[kRobotColour];
}

void showResults() {
    drune::scenes::skipBlackout = true;
    drune::scenes::setScene(drune::scenes::getSceneByName("MultiplayerMissionResults"));
}

void update(System*) {
    const double t = rt::rtTimerGetCurrentTime();
    // One pixel a frame in 24.8; it runs from the start, before the halves begin to move.
    state.backdropYScroll -= 256;
    if (t > kCloseAfter) state.backdropLeftXTarget = state.backdropRightXTarget = kClosed;
    state.backdropLeftXPos = moveToward(state.backdropLeftXPos, state.backdropLeftXTarget);
    state.backdropRightXPos = moveToward(state.backdropRightXPos, state.backdropRightXTarget);
    // The exact comparison works because moveToward lands on its target instead of stepping over
    // it.
    if (t > kCloseAfter && state.backdropLeftXPos == kClosed && state.backdropRightXPos == kClosed)
        drune::scenes::deferFn(showResults);
}

void draw(System* sys) {
    const TransitionSys& s = *static_cast<TransitionSys*>(sys);
    drawBackdrop(s.backdropAttr0, s.backdropAttr1, s.backdropAttr2);
}

// The tiles and the palette reference are returned, but the positions and scroll in the state are
// left as they are for the results scene.
void close(System* sys) {
    TransitionSys& s = *static_cast<TransitionSys*>(sys);
    tiles::freeObjTiles(tileOf(s.backdropAttr2));
    gfx::releaseObjPal(&paletteOf(s.backdropGraphic));
    sys->procs = nullptr;
    state.resultsTransitionSys = nullptr;
}

const char* getName() { return "resultsTransitionSys"; }

constexpr drune::systems::SystemProcs resultsTransitionSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .getName = getName,
};

}  // namespace

int32_t moveToward(int32_t position, int32_t target) {
    const int32_t d = target - position;
    // From -16 to 160 pixels the distance is 45056, so the first step is 5632, or 22 pixels.
    // Within 8 pixels an eighth is less than a pixel and the minimum of 256 takes over; the min
    // below then shortens the last step so that it ends on the target.
    const int32_t step = std::max(std::abs(d) >> 3, 256);
    if (d > 0) return position + std::min(step, d);
    if (d < 0) return position - std::min(step, -d);
    return position;
}

void drawBackdrop(uint32_t attr0, uint32_t attr1, uint32_t attr2) {
    // Wraps the scroll into 0..63 even when negative: -256 is row -1, which becomes 63, so the
    // first sprite starts at y = -1 and the pattern has moved up a pixel.
    const int32_t row = ((state.backdropYScroll / 256) % 64 + 64) % 64;
    const int tile = tileOf(attr2);
    auto column = [&](int32_t x, int frame) {
        const uint32_t a2 = (attr2 & ~0x7FFu) | static_cast<uint32_t>(tile + frame * kFrameTiles);
        for (int32_t y = row - 64; y < kScreenH; y += 64) {
            if (drune::objs::objNum < 1) return false;
            put(attr0, attr1, a2, x, y);
        }
        return true;
    };
    bool first = true;
    // The edge comes first and fills follow outward until a column would lie wholly off screen.
    // Open, at -16, x is -64 and nothing is drawn; closed, the edge covers 112 to 175. Running out
    // of sprite entries ends the whole drawing.
    for (int32_t x = state.backdropLeftXPos / 256 - 48; x >= -63; x -= 64, first = false)
        if (!column(x, first ? kLeftEdge : kLeftFill)) return;
    // Closed, this edge starts at 144, so the two edges overlap by 32 pixels. Open, it is 320,
    // just past the screen.
    const int32_t right = state.backdropRightXPos / 256 - 16;
    if (right > kScreenW - 1) return;
    first = true;
    for (int32_t x = right; x <= kScreenW - 1; x += 64, first = false)
        if (!column(x, first ? kRightEdge : kRightFill)) return;
}

void openResultsTransitionSys() {
    auto* sys = drune::systems::newSystem<TransitionSys>(&resultsTransitionSys_Procs);
    sys->order = kOrder;
    sys->flags = 0;
    state.backdropYScroll = 0;
    state.backdropLeftXPos = state.backdropLeftXTarget = kLeftOpen;
    state.backdropRightXPos = state.backdropRightXTarget = kRightOpen;
    const gfx::GfxData& g = gfx::staticGfxData[kBackdropGraphic];
    sys->backdropGraphic = kBackdropGraphic;
    // The graphic's size code holds the shape in its upper bits and the size in the lower two;
    // both go to bits 14 and 15 of their words.
    sys->backdropAttr0 = static_cast<uint32_t>(g.sizeCode >> 2) << 14;
    sys->backdropAttr1 = static_cast<uint32_t>(g.sizeCode & 3) << 14;
    const int tile = tiles::allocObjTiles(kTiles, 4);
    const int bank = gfx::acquireObjPal(&paletteOf(kBackdropGraphic), gfx::paletteColours(g), 16);
    sys->backdropAttr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16;  // priority 0
    for (uint32_t f = 0; f < 4; ++f) gfx::copyObjFrame(g, f, tile + static_cast<int>(f) * kFrameTiles);
    // Must follow acquireObjPal, which supplies the bank whose colours 1 and 2 are replaced.
    tint(sys->backdropAttr2);
    drune::audio::playSound(kSound, 1024, 256, 128);
    // Starts the half second that update waits for before closing the halves.
    rt::rtTimerReset(0.0);
    savedata::pausePlaytime();
    state.resultsTransitionSys = sys;
    drune::systems::addSystem(sys);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(564, systems_resultstransition, moduleInit)
WENDLE_MODULE_STATE(systems_resultstransition, state)

}  // namespace systems::resultstransition
