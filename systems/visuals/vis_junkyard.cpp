/*
 * Scrolls two background layers behind the level at fractions of the camera's movement. Each
 * update folds the camera's vertical change into state.moveY and fills a per-line table of
 * horizontal offsets for BG3, which hdmaRequest hands over for display; draw sets BG1's scroll
 * directly. Both layers take their vertical offset from bandOffset, so they slide up and down
 * together.
 */
#include "systems/visuals/vis_junkyard.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "systems/visuals/arith.h"

namespace systems::visuals::vis_junkyard {

State state;

namespace {

namespace shared = drune::systems::visuals;

const Look kLook = {{{3, 0x5A07, korri::backgrounds::bgJunkyard}, {1, 0x5C07, 0}}, 2, kShowBg1 | kShowBg3,
                    hdmaRequest};

// With moveY held within -96..96 the result runs from 0 to 64, with 32 at rest; a moveY of 48
// gives 48 / 3 + 32 = 48.
int32_t bandOffset() { return static_cast<int32_t>(state.moveY / 3 + 32); }

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    shared::state.autoscroll -= 25;
    const Vec2i c = cameraPosition();
    // Clamping the running sum, not the camera, lets the layers answer at once when the camera
    // turns back after a long climb.
    state.moveY = clampTo(state.moveY + (int64_t{c.y} - state.lastY), -96, 96);
    state.lastY = c.y;
    const int32_t r = bandOffset();
    const int b1 = bandEdge(77, r), b2 = bandEdge(95, r), b3 = bandEdge(127, r);
    uint16_t* t = currentTable();
    fillBand(t, 0, b1, 0);
    // The drift counts 1/256 pixels, so it joins before the shift; -25 an update is about a pixel
    // every ten updates.
    fillBand(t, b1, b2, add32(mul32(16, c.x), static_cast<int32_t>(shared::state.autoscroll)) >> 8);
    fillBand(t, b2, b3, mul32(57, c.x) >> 8);
    fillBand(t, b3, kTableLines, mul32(115, c.x) >> 8);
}

void draw(System*) {
    setReg(hw::reg::BG1HOFS, mul32(76, cameraPosition().x) >> 8);
    setReg(hw::reg::BG1VOFS, bandOffset());
}

void suspend(System*) { releaseHooks(hdmaRequest, false); }
// Resume reloads what a subscene may have overwritten; order and flags stay.
void resume(System*) { applyLook(kLook); }
void close(System* sys) { closeVisual(sys, state.vis_junkyard_sys, hdmaRequest, false); }
const char* getName() { return "vis_junkyard_sys"; }

}  // namespace

const SystemProcs vis_junkyard_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() { requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, bandOffset(), true); }

void moduleInit() { state = {.lastY = cameraPosition().y}; }
WENDLE_MODULE(710, systems_visuals_vis_junkyard, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_junkyard, state)

}  // namespace systems::visuals::vis_junkyard

void openVis_junkyard_sys() {
    namespace v = systems::visuals::vis_junkyard;
    v::state.vis_junkyard_sys = systems::visuals::openVisual(&v::vis_junkyard_sys_Procs, v::opened);
}
