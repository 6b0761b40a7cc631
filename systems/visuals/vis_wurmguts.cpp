/*
 * Bends one background layer into a moving sine wave by giving each screen line its own horizontal
 * scroll. Each update advances the phase, notes the camera height and refills the table;
 * hdmaRequest uses the same noted height for the vertical scroll, so draw has nothing to do.
 */
#include "systems/visuals/vis_wurmguts.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "korri/kit/sin_lut.h"

namespace systems::visuals::vis_wurmguts {

State state;

namespace {

const Look kLook = {{{3, 0x5A07, korri::backgrounds::bgGuts}}, 1, kShowBg3, hdmaRequest};

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    state.t += 768;
    const Vec2i c = cameraPosition();
    state.camY = c.y;
    const auto anchor = static_cast<uint32_t>(state.camY / 2) * 256u + state.t;
    uint16_t* table = currentTable();
    for (uint32_t line = 0; line < kTableLines; ++line) {
        // 768 is six table entries, so a full wave spans about 85 lines. As the phase also grows
        // by 768 a frame, the wave climbs one line a frame. Unsigned overflow causes no jump,
        // because 2^32 is a whole number of waves.
        const uint32_t p = anchor + 768u * line;
        table[line] = static_cast<uint16_t>(c.x / 2 + ((3 * sin_lut[(p >> 7) & 511]) >> 12));
    }
}

void draw(System*) {}
void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_wurmguts_sys, hdmaRequest, false); }
const char* getName() { return "vis_wurmguts_sys"; }

}  // namespace

const SystemProcs vis_wurmguts_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() {
    requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, static_cast<int32_t>(state.camY / 2), false);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_wurmguts, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_wurmguts, state)

}  // namespace systems::visuals::vis_wurmguts

void openVis_wurmguts_sys() {
    namespace v = systems::visuals::vis_wurmguts;
    v::state.vis_wurmguts_sys = systems::visuals::openVisual(&v::vis_wurmguts_sys_Procs, v::opened);
}
