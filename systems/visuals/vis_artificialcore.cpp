/*
 * Two engine systems share one pulse counter and one far picture: the full visual blends palette
 * banks 8 and 9, the laser drill's entrance only bank 9. Each update steps the counter before a
 * bank is blended, and each draw only writes scroll registers from the camera. Neither visual
 * installs a hook, so suspending has nothing to undo. Resuming runs the opening again without
 * touching the counter, so the pulse carries on.
 */
#include "systems/visuals/vis_artificialcore.h"

#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"

namespace systems::visuals::vis_artificialcore {

constinit State state;

// clang-format off
const uint8_t fades[kFadeSteps] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
    2, 1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 8, 7, 9, 8,
    10, 9, 11, 10, 12, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 15,
    17, 16, 18, 17, 19, 18, 19, 19, 20, 20, 21, 20, 22, 21, 22, 22,
    23, 22, 24, 23, 24, 24, 25, 24, 26, 25, 26, 25, 27, 26, 27, 27,
    28, 27, 28, 27, 29, 28, 29, 28, 30, 29, 30, 29, 30, 29, 30, 30,
    31, 30, 31, 30, 31, 30, 31, 30, 31, 31, 32, 31, 32, 31, 32, 31,
    32, 31, 32, 31, 32, 31, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    32, 32, 32, 32, 31, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 30,
    29, 30, 29, 30, 29, 30, 28, 29, 28, 29, 27, 28, 27, 28, 27, 27,
    26, 27, 25, 26, 25, 26, 24, 25, 24, 24, 23, 24, 22, 23, 22, 22,
    21, 22, 20, 21, 20, 20, 19, 19, 18, 19, 17, 18, 16, 17, 15, 16,
    15, 15, 14, 14, 13, 13, 12, 12, 11, 12, 10, 11, 9, 10, 8, 9,
    7, 8, 6, 7, 5, 6, 4, 5, 3, 4, 2, 3, 1, 2, 0, 1,
    0, 0,
};
// clang-format on

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;

// Index of the far picture's first tile when it shares a character block with the near one;
// openedDrill takes it off every map entry.
constexpr uint16_t kFarLayerFirstTile = 514;
constexpr int kFarLead = 20;  // the far layer's pulse runs this many frames ahead

// Both control values select character block 1. The near map is 256 x 512 and fills screen blocks
// 28 and 29, so the far map sits at 30.
const Look kLook = {{{1, 0x9C07, bg::bgArtificialcore}, {3, 0x1E07, bg::bgArtificialcoreFar}}, 2, kShowBg1 | kShowBg3,
                    nullptr};

// One step of the shared pulse, then the far layer's bank (9) from it.
uint64_t stepPulse() {
    // The index moves before it is read, so after a reset the first blend uses entry 1; after 257
    // it returns to 0.
    if (++state.fadeIndex > kFadeSteps - 1) state.fadeIndex = 0;
    const uint64_t i = state.fadeIndex;
    // At i = 28 the near layer reads 0 while the far one is at entry 48, already 2. The lead wraps
    // with the table: at i = 240 the far entry is 260 % 258 = 2.
    blendBank(9, gfx::gfxCorePal4, gfx::gfxCorePal3, fades[(i + kFarLead) % kFadeSteps]);
    return i;
}

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    const uint64_t i = stepPulse();
    blendBank(8, gfx::gfxCorePal1, gfx::gfxCorePal2, fades[i]);
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    setReg(hw::reg::BG1HOFS, c.x / 2);
    setReg(hw::reg::BG1VOFS, c.y / 2);
    setReg(hw::reg::BG3HOFS, c.x / 4);
    setReg(hw::reg::BG3VOFS, c.y / 4);
}

void suspend(System*) {}
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_artificialcore_sys, nullptr, false); }
const char* getName() { return "vis_artificialcore_sys"; }

// ---- the laser drill's entrance: the far picture alone, moved to the start
// of its character block with its map entries following it.
void openedDrill(System* sys) {
    sys->order = 190;
    sys->flags &= static_cast<uint8_t>(~drune::systems::sfPausable);
    korri::reg16(hw::reg::BG3CNT) = 0x1C07;
    loadBackgroundAt(3, bg::bgArtificialcoreFar, 0);
    // Block 28 must match the screen block in the control value above (0x1C), or the loop would
    // alter another map.
    auto* map = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(korriGetSeMem()) + 28 * 0x800);
    // Subtracting from the whole entry keeps its palette and flip bits only while the tile index
    // is at least 514: 0x9202 (bank 9, tile 514) becomes 0x9000, but a smaller index would borrow
    // from the upper bits.
    for (int i = 0; i < 1024; ++i) map[i] = static_cast<uint16_t>(map[i] - kFarLayerFirstTile);
    drune::scenes::display |= kShowBg3;
    // The near picture is not loaded here, so its backdrop colour is copied on its own.
    korri::kit::pal_manager::colorBuf[0] = korriBgPalData[bg::bgArtificialcore][0];
}

void updateDrill(System*) { stepPulse(); }

void drawDrill(System*) {
    const Vec2i c = cameraPosition();
    setReg(hw::reg::BG3HOFS, c.x / 4);
    setReg(hw::reg::BG3VOFS, c.y / 4);
}

void resumeDrill(System* sys) { openedDrill(sys); }
void closeDrill(System* sys) { closeVisual(sys, state.vis_artificialcore_laserdrill_sys, nullptr, false); }
const char* getNameDrill() { return "vis_artificialcore_laserdrill_sys"; }

}  // namespace

const SystemProcs vis_artificialcore_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};
const SystemProcs vis_artificialcore_laserdrill_sys_Procs = {.draw = drawDrill,
                                                             .update = updateDrill,
                                                             .close = closeDrill,
                                                             .suspend = suspend,
                                                             .resume = resumeDrill,
                                                             .getName = getNameDrill};

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_artificialcore, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_artificialcore, state)

}  // namespace systems::visuals::vis_artificialcore

void openVis_artificialcore_sys() {
    namespace v = systems::visuals::vis_artificialcore;
    v::state.vis_artificialcore_sys = systems::visuals::openVisual(&v::vis_artificialcore_sys_Procs, v::opened);
}

void openVis_artificialcore_laserdrill_sys() {
    namespace v = systems::visuals::vis_artificialcore;
    v::state.vis_artificialcore_laserdrill_sys =
        systems::visuals::openVisual(&v::vis_artificialcore_laserdrill_sys_Procs, v::openedDrill);
}
