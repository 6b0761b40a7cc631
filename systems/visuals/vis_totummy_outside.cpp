/*
 * Fills a table of horizontal scroll values, one per screen line, in four bands, so that one
 * background layer moves at several speeds. Each draw advances the shared autoscroll, folds the
 * camera's vertical movement into moveY and refills the table, while hdmaRequest passes on the
 * vertical offset derived from the same moveY. Opening and resuming take the same path through
 * kLook.
 */
#include "systems/visuals/vis_totummy_outside.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "systems/visuals/arith.h"

namespace systems::visuals::vis_totummy_outside {

State state;

namespace {

namespace shared = drune::systems::visuals;

const Look kLook = {{{3, 0x5A07, korri::backgrounds::bgTotummyOutside}}, 1, kShowBg3, hdmaRequest};

int32_t bandOffset() { return static_cast<int32_t>(state.moveY / 3 + 40); }

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {}

void draw(System*) {
    shared::state.autoscroll += 20;
    const Vec2i c = cameraPosition();
    // Clamping the running sum lets the layer answer at once when the camera turns back at a
    // limit. The range -120..120 keeps bandOffset within 0..80; a moveY of 30 gives 50.
    state.moveY = clampTo(state.moveY + (int64_t{c.y} - state.lastY), -120, 120);
    state.lastY = c.y;
    const int32_t drift = add32(mul32(64, c.x), static_cast<int32_t>(shared::state.autoscroll));
    const int32_t r = bandOffset();
    const int b1 = bandEdge(55, r), b2 = bandEdge(113, r), b3 = bandEdge(140, r);
    uint16_t* t = currentTable();
    fillBand(t, 0, b1, drift >> 8);
    fillBand(t, b1, b2, mulShiftUnsigned(c.x, 8192, 16));
    fillBand(t, b2, b3, drift >> 8);
    // drift * 512 >> 16 is drift / 128, twice the rate of the first and third bands.
    fillBand(t, b3, kTableLines, mulShiftUnsigned(drift, 512, 16));
}

void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_totummy_outside_sys, hdmaRequest, false); }
const char* getName() { return "vis_totummy_outside_sys"; }

}  // namespace

const SystemProcs vis_totummy_outside_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() { requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, bandOffset(), false); }

void moduleInit() { state = {.lastY = cameraPosition().y}; }
WENDLE_MODULE(710, systems_visuals_vis_totummy_outside, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_totummy_outside, state)

}  // namespace systems::visuals::vis_totummy_outside

void openVis_totummy_outside_sys() {
    namespace v = systems::visuals::vis_totummy_outside;
    v::state.vis_totummy_outside_sys = systems::visuals::openVisual(&v::vis_totummy_outside_sys_Procs, v::opened);
}
