/*
 * Ties a pause sign and a grey picture to the pause: show claims tiles and a palette bank and
 * packs them into ready attribute words, draw copies those words into the sprite table, and close
 * reads the tile number back out of them to free it. The global palette copier is swapped in show
 * and put back in close, so the two must come in pairs, which the shown flag enforces.
 */
#include "systems/overlay/pausepopup.h"

#include <cstring>

#include "drune/audio/songs.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "main.h"
#include "systems/overlay_links.h"

namespace systems::overlay::pausepopup {

constinit PausePopupState state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

constexpr int kSignTiles = 16;
constexpr uint16_t kPlayerPaletteId = 0;
constexpr uint32_t kSquare32 = 2u << 14;  // attribute 1: size 2 of the square shape

bool pauseHit() {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    // Gives 1 only on the frame the key goes down: a held key is also in keysBefore and gives 0.
    return ((c.keysNow & ~c.keysBefore) >> gameinput::gkPause) & 1;
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_pausepopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_pausepopup, state)

void show() {
    // A second run would save the grey copier as the previous one and lose the tiles already
    // claimed.
    if (state.pausePopupShown) return;
    state.pausePopupShown = true;
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxPauseSign];
    const int tile = tiles::allocObjTiles(kSignTiles, 2);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[kPlayerPaletteId], gfx::paletteColours(g), 16);
    std::memcpy(tiles::objTileMem(tile), gfx::frameWords(g, 0), static_cast<size_t>(kSignTiles) * tiles::kTileBytes);
    state.sign.attr0 = static_cast<uint32_t>(kSignY) << 16;  // square, 16 colours
    state.sign.attr1 = kSquare32 | static_cast<uint32_t>(kSignX) << 16;
    state.sign.attr2 = static_cast<uint32_t>(bank & 31) << 16 | static_cast<uint32_t>(tile & 0x7FF);  // priority 0
    state.previousCopier = customPaletteCopier;
    customPaletteCopier = drune::systems::fader::flushPalsGreyscale;
}

void update() {
    if (!state.pausePopupShown || drune::systems::pauseVal <= 0 || !pauseHit()) return;
    drune::systems::unpause();
    drune::audio::setMusicFade(5, 256);
    links::hideFrogAppleCounter();
    close();
}

void draw() {
    // Entries are handed out from high indices down, so at 0 none is left and the sign is skipped.
    if (!state.pausePopupShown || drune::objs::objNum <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = state.sign.attr0;
    e.attr1 = state.sign.attr1;
    e.attr2 = state.sign.attr2;
}

void close() {
    if (!state.pausePopupShown) return;
    state.pausePopupShown = false;
    gfx::releaseObjPal(&gfx::palUsages[kPlayerPaletteId]);
    tiles::freeObjTiles(static_cast<int>(state.sign.attr2 & 0x7FF));
    customPaletteCopier = state.previousCopier;
    state.previousCopier = nullptr;
}

}  // namespace systems::overlay::pausepopup
