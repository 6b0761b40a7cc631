/*
 * Draws a sky in three strips that scroll sideways at different rates and shift vertically with
 * the camera. Each update places the strip edges by verticalOffset and fills the per-line table;
 * hdmaRequest sends the table for BG3 with that same function's offset. The shift depends on the
 * camera alone, so the state holds nothing but the system pointer.
 */
#include "systems/visuals/vis_outpost.h"

#include "drune/systems/camera.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "systems/visuals/arith.h"

namespace systems::visuals::vis_outpost {

State state;

namespace {

namespace shared = drune::systems::visuals;

const Look kLook = {{{3, 0x5A07, korri::backgrounds::bgOutpost}}, 1, kShowBg3, hdmaRequest};

// The layer's vertical offset: the camera offset alone (no wrap), from 272 down.
int32_t verticalOffset() {
    // Camera offsets up to 272 give 0, 300 gives 14, and from 424 on the result stays at 76.
    return static_cast<int32_t>(clampTo((drune::systems::camera::cameraOffset.y - 272) >> 1, 0, 76));
}

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    shared::state.autoscroll += 20;
    const int32_t v = verticalOffset();
    // The edges are given in picture lines and must follow the vertical offset, or the rates would
    // change in the middle of the artwork.
    const int b1 = bandEdge(56, v), b2 = bandEdge(143, v);
    const int32_t x = cameraPosition().x;
    uint16_t* t = currentTable();
    // The strips move at 5/64, 1/4 and 1/2 of the camera's x: at x = 640 that is 50, 160 (plus
    // drift) and 320.
    fillBand(t, 0, b1, mulShiftUnsigned(x, 5120, 16));
    fillBand(t, b1, b2, add32(mul32(64, x), static_cast<int32_t>(shared::state.autoscroll)) >> 8);
    fillBand(t, b2, kTableLines, mulShiftUnsigned(x, 32768, 16));
}

void draw(System*) {}
void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_outpost_sys, hdmaRequest, false); }
const char* getName() { return "vis_outpost_sys"; }

}  // namespace

const SystemProcs vis_outpost_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() { requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, verticalOffset(), true); }

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_outpost, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_outpost, state)

}  // namespace systems::visuals::vis_outpost

void openVis_outpost_sys() {
    namespace v = systems::visuals::vis_outpost;
    v::state.vis_outpost_sys = systems::visuals::openVisual(&v::vis_outpost_sys_Procs, v::opened);
}
