/*
 * Scrolls one background in five horizontal bands at different speeds and adds it over a still
 * one. update writes a horizontal offset for each line into the current table, hdmaRequest asks
 * for that table and sets the fixed offsets, and draw sets the blend.
 */
#include "systems/visuals/vis_zandunia.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "systems/visuals/arith.h"

namespace systems::visuals::vis_zandunia {

State state;

namespace {

namespace shared = drune::systems::visuals;

const Look kLook = {{{1, 0x5A07, korri::backgrounds::bgZandunia}, {3, 0x5C07, 0}}, 2, kShowBg1 | kShowBg3,
                    hdmaRequest};

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    // This counter is shared with other visuals. Only the two top bands add it, at 20/256 pixel
    // per update.
    shared::state.autoscroll += 20;
    const int32_t x = cameraPosition().x;
    const auto drift = static_cast<int32_t>(shared::state.autoscroll);
    uint16_t* t = currentTable();
    // Each band starts where the one before it ends, so no line is left without a value. At camera
    // x 256 the offsets are 16, 32, 16, 32 and 64, the first two plus the drift.
    fillBand(t, 0, 30, add32(mul32(16, x), drift) >> 8);
    fillBand(t, 30, 95, add32(mul32(32, x), drift) >> 8);
    fillBand(t, 95, 119, mul32(16, x) >> 8);
    fillBand(t, 119, 127, mul32(32, x) >> 8);
    fillBand(t, 127, kTableLines, mulShiftUnsigned(x, 16384, 16));
}

void draw(System*) {
    // BG1 is the first blend target, over BG3 and the backdrop.
    korri::reg16(hw::reg::BLDCNT) = 0x2842;
    korri::reg16(hw::reg::BLDALPHA) = scriptedBlend();
}

void suspend(System*) { releaseHooks(hdmaRequest, true); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_zandunia_sys, hdmaRequest, true); }
const char* getName() { return "vis_zandunia_sys"; }

}  // namespace

const SystemProcs vis_zandunia_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() {
    requestTable(hw::reg::BG1HOFS, hw::reg::BG1VOFS, 40, false);
    korri::reg16(hw::reg::BG3HOFS) = 96;
    korri::reg16(hw::reg::BG3VOFS) = 40;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_zandunia, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_zandunia, state)

}  // namespace systems::visuals::vis_zandunia

void openVis_zandunia_sys() {
    namespace v = systems::visuals::vis_zandunia;
    v::state.vis_zandunia_sys = systems::visuals::openVisual(&v::vis_zandunia_sys_Procs, v::opened);
}
