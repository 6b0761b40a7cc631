#include "systems/visuals/vis_junkyard_laserdrill.h"

#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/video.h"

namespace systems::visuals::vis_junkyard_laserdrill {

constinit State state;

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;

constexpr int kFarBank = 8;
constexpr int kTintBank = 1;  // the level's free bank, for tiles lit by the laser
constexpr int32_t kPhaseStep = 5120;
constexpr int32_t kScrollX = 71;

// The far layer on BG3; the request goes in as the vertical blank's hook.
const Look kLook = {{{3, 0x5C07, bg::bgLaserDrillFar}}, 1, kShowBg3, hdmaRequest};

// The glow colours, one palette of three 16-colour runs: the far layer's
// glow, then the tinted bank at rest and fully lit.
const uint16_t* glowColours(int run) { return spriteColours(gfx::gfxLaserDrillGlow) + 16 * run; }

void opened(System* sys) {
    visuals::opened(sys, kLook);
    state.laserDrillBGPalBlend = 0;
}

void update(System*) {
    state.laserDrillBGPalBlend = static_cast<int32_t>(clampTo(state.laserDrillBGPalBlend, 0, kFullGlow));
    const int32_t glow = state.laserDrillBGPalBlend;
    const uint32_t w = static_cast<uint32_t>(glow / 256);
    uint16_t* colours = korri::kit::pal_manager::colorBuf;
    korri::video::clrBlend(korriBgPalData[bg::bgLaserDrillFar], glowColours(0), colours + 16 * kFarBank, 16, w);
    korri::video::clrBlend(glowColours(1), glowColours(2), colours + 16 * kTintBank, 16, w);
    state.t += kPhaseStep;
    const Vec2i c = cameraPosition();
    state.camY = c.y / 2;
    state.camX = c.x / 2 + kScrollX;
    // A sideways shimmer of at most a pixel at full glow, none at rest.
    uint16_t* table = currentTable();
    int32_t phase = static_cast<int32_t>(state.camY * 256) + state.t;
    const int32_t amplitude = glow * 16 / 256;
    for (int line = 0; line < kTableLines; ++line) {
        const int32_t s = sin_lut[(phase >> 7) & 511];
        table[line] = static_cast<uint16_t>(state.camX + ((s * amplitude) >> 21));
        phase += glow;
    }
}

void draw(System*) {}
void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_junkyard_laserdrill_sys, hdmaRequest, false); }
const char* getName() { return "vis_junkyard_laserdrill_sys"; }

}  // namespace

const SystemProcs vis_junkyard_laserdrill_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() {
    requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, static_cast<int32_t>(state.camY), false);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_junkyard_laserdrill, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_junkyard_laserdrill, state)

}  // namespace systems::visuals::vis_junkyard_laserdrill

void openVis_junkyard_laserdrill_sys() {
    namespace v = systems::visuals::vis_junkyard_laserdrill;
    v::state.vis_junkyard_laserdrill_sys = systems::visuals::openVisual(&v::vis_junkyard_laserdrill_sys_Procs, v::opened);
}
