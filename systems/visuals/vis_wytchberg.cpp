/*
 * Shows two layers: BG1 split into four bands by a per-line scroll table, and BG3 drifting at half
 * the camera's speed. Update gathers the camera's vertical movement into two clamped sums, moveY
 * for the bands and moveYClose for BG3, and fills the table; draw writes BG3's scroll and the
 * blend registers.
 */
#include "systems/visuals/vis_wytchberg.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"

namespace systems::visuals::vis_wytchberg {

State state;

namespace {

namespace shared = drune::systems::visuals;

const Look kLook = {{{1, 0x5A07, korri::backgrounds::bgWytchberg}, {3, 0x5C07, 0}}, 2, kShowBg1 | kShowBg3,
                    hdmaRequest};

int32_t bandOffset() { return static_cast<int32_t>(state.moveY / 3 + 27); }

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    shared::state.autoscroll += 64;
    const Vec2i c = cameraPosition();
    const int64_t dy = int64_t{c.y} - state.lastY;
    // With these limits bandOffset stays within 0..54 and BG3's vertical scroll within 10..64. A
    // climb of 200 stops at 81, giving 54; moving back by 30 gives 51 and so 44 at once.
    state.moveY = clampTo(state.moveY + dy, -81, 81);
    state.moveYClose = clampTo(state.moveYClose + dy, -54, 54);
    state.lastY = c.y;
    const int32_t r = bandOffset();
    const int b1 = bandEdge(31, r), b2 = bandEdge(66, r), b3 = bandEdge(173, r);
    uint16_t* t = currentTable();
    // The top band is fixed; those below follow the camera faster the lower they lie.
    fillBand(t, 0, b1, 96);
    fillBand(t, b1, b2, c.x / 8);
    fillBand(t, b2, b3, c.x / 6);
    fillBand(t, b3, kTableLines, c.x / 3);
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    // Blends BG1 over BG3 and the backdrop, with weights fetched anew each draw.
    korri::reg16(hw::reg::BLDCNT) = 0x2842;
    korri::reg16(hw::reg::BLDALPHA) = scriptedBlend();
    setReg(hw::reg::BG3HOFS, c.x / 2 + static_cast<int32_t>(shared::state.autoscroll >> 8));
    setReg(hw::reg::BG3VOFS, static_cast<int32_t>(state.moveYClose / 2 + 37));
}

void suspend(System*) { releaseHooks(hdmaRequest, true); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_wytchberg_sys, hdmaRequest, true); }
const char* getName() { return "vis_wytchberg_sys"; }

}  // namespace

const SystemProcs vis_wytchberg_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() { requestTable(hw::reg::BG1HOFS, hw::reg::BG1VOFS, bandOffset(), true); }

// Starting from the camera's height keeps the first update from seeing a false jump.
void moduleInit() { state = {.lastY = cameraPosition().y}; }
WENDLE_MODULE(710, systems_visuals_vis_wytchberg, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_wytchberg, state)

}  // namespace systems::visuals::vis_wytchberg

void openVis_wytchberg_sys() {
    namespace v = systems::visuals::vis_wytchberg;
    v::state.vis_wytchberg_sys = systems::visuals::openVisual(&v::vis_wytchberg_sys_Procs, v::opened);
}
