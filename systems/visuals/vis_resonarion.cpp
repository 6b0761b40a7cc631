/*
 * Moves a three-strip layer and a nearer front layer with the camera, each with its own limited
 * vertical slide. Update turns the camera's change into two clamped sums, derives ypos from the
 * first and fills BG3's line table; hdmaRequest sends the table with ypos. Draw places BG1 from
 * the second sum.
 */
#include "systems/visuals/vis_resonarion.h"

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "systems/visuals/arith.h"

namespace systems::visuals::vis_resonarion {

State state;

namespace {

namespace shared = drune::systems::visuals;

const Look kLook = {{{3, 0x5A07, korri::backgrounds::bgResonarion}, {1, 0x5C07, 0}}, 2, kShowBg1 | kShowBg3,
                    hdmaRequest};

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    shared::state.autoscroll += 64;
    const Vec2i c = cameraPosition();
    const int64_t dy = int64_t{c.y} - state.lastY;
    state.moveY = clampTo(state.moveY + dy, -87, 87);
    // The tighter limit matches the larger divisor step in draw: 87 / 3 and 58 / 2 both reach 29.
    // Each layer's offset thus spans 0 to 58, but the front one gets there in a shorter climb.
    state.moveYClose = clampTo(state.moveYClose + dy, -58, 58);
    state.lastY = c.y;
    state.ypos = static_cast<int16_t>(state.moveY / 3 + 29);
    const int b1 = bandEdge(63, state.ypos), b2 = bandEdge(108, state.ypos);
    const uint32_t drift = shared::state.autoscroll;
    // Half the drift: an eighth of a pixel an update for the top strip against a quarter for the
    // middle one.
    const int32_t slowDrift = static_cast<int32_t>(drift * 128u) >> 8;
    uint16_t* t = currentTable();
    // Multiplying by 256 lines whole camera pixels up with the drift's 1/256 units. At x = 600 the
    // strips start from 100, 120 and 150 before drift.
    fillBand(t, 0, b1, add32(mul32(256, c.x / 6), slowDrift) >> 8);
    fillBand(t, b1, b2, add32(mul32(256, c.x / 5), static_cast<int32_t>(drift)) >> 8);
    fillBand(t, b2, kTableLines, c.x / 4);
}

void draw(System*) {
    setReg(hw::reg::BG1HOFS, cameraPosition().x / 2);
    setReg(hw::reg::BG1VOFS, static_cast<int32_t>(state.moveYClose / 2 + 29));
}

void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_resonarion_sys, hdmaRequest, false); }
const char* getName() { return "vis_resonarion_sys"; }

}  // namespace

const SystemProcs vis_resonarion_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() { requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, state.ypos, true); }

void moduleInit() { state = {.lastY = cameraPosition().y}; }
WENDLE_MODULE(710, systems_visuals_vis_resonarion, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_resonarion, state)

}  // namespace systems::visuals::vis_resonarion

void openVis_resonarion_sys() {
    namespace v = systems::visuals::vis_resonarion;
    v::state.vis_resonarion_sys = systems::visuals::openVisual(&v::vis_resonarion_sys_Procs, v::opened);
}
