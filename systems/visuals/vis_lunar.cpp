/*
 * Gives one background layer depth by scrolling horizontal strips of it at different rates. Each
 * update advances the shared autoscroll and rewrites the current per-line offset table, which
 * hdmaRequest passes on for BG3 with a vertical offset of 0. The strips therefore stay at fixed
 * lines, and draw has nothing left to do.
 */
#include "systems/visuals/vis_lunar.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "systems/visuals/arith.h"

namespace systems::visuals::vis_lunar {

State state;

namespace {

namespace shared = drune::systems::visuals;

const Look kLook = {{{3, 0x5A07, korri::backgrounds::bgLunarOutside}}, 1, kShowBg3, hdmaRequest};

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    shared::state.autoscroll += 20;
    const int32_t x = cameraPosition().x;
    uint16_t* t = currentTable();
    // A constant offset, so these lines ignore the camera.
    fillBand(t, 0, 27, 128);
    fillBand(t, 27, 47, add32(mul32(32, x), static_cast<int32_t>(shared::state.autoscroll)) >> 8);
    // From here down the rates grow by sixteenths of the camera's x: 1/16, 1/8, 3/16, 1/4. At x =
    // 1600 the four strips sit at 100, 200, 300 and 400.
    fillBand(t, 47, 63, mulShiftUnsigned(x, 4096, 16));
    fillBand(t, 63, 95, mul32(32, x) >> 8);
    fillBand(t, 95, 110, mulShiftUnsigned(mul32(3, x), 4096, 16));
    fillBand(t, 110, kTableLines, mulShiftUnsigned(x, 16384, 16));
}

void draw(System*) {}
void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_lunar_sys, hdmaRequest, false); }
const char* getName() { return "vis_lunar_sys"; }

}  // namespace

const SystemProcs vis_lunar_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() { requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, 0, false); }

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_lunar, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_lunar, state)

}  // namespace systems::visuals::vis_lunar

void openVis_lunar_sys() {
    namespace v = systems::visuals::vis_lunar;
    v::state.vis_lunar_sys = systems::visuals::openVisual(&v::vis_lunar_sys_Procs, v::opened);
}
