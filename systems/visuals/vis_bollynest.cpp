/*
 * Each update advances the drift and the wave, fills the table of horizontal offsets for BG3 and,
 * on every eighth tick, turns the colour ring. hdmaRequest passes on that table with the vertical
 * position stored by the same update, while draw places BG1 and sets the blending. The look
 * installs the request on opening, so suspend and close both release it.
 */
#include "systems/visuals/vis_bollynest.h"

#include <algorithm>

#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/video.h"
#include "systems/world.h"

namespace systems::visuals::vis_bollynest {

State state;

namespace {

namespace shared = drune::systems::visuals;
using korri::kit::pal_manager::colorBuf;

const Look kLook = {{{3, 0x1A07, korri::backgrounds::bgBollybrain}, {1, 0x1B07, 0}}, 2, kShowBg1 | kShowBg3,
                    hdmaRequest};

// The pulsing colours: bank 10's colours 1..12 turn as a ring; bank 9 keeps
// the previous turn and bank 8 a blend of the two.
constexpr int kRing = 160;
constexpr int kLagging = 144;
constexpr int kBlended = 128;
constexpr int kRingColours = 13;

void opened(System* sys) {
    visuals::opened(sys, kLook);
    // Must follow the load: all three banks start from bank 8's colours, which also restarts the
    // ring on resume.
    std::copy_n(colorBuf + kBlended, kRingColours, colorBuf + kLagging);
    std::copy_n(colorBuf + kBlended, kRingColours, colorBuf + kRing);
}

void rotateColours() {
    std::copy_n(colorBuf + kRing, kRingColours, colorBuf + kBlended);
    std::copy_n(colorBuf + kRing, kRingColours, colorBuf + kLagging);
    // The last colour moves to index 1 and the others go up one; index 0 stays put. The lagging
    // copy has to be taken before this, or there would be no older state to blend from.
    std::rotate(colorBuf + kRing + 1, colorBuf + kRing + kRingColours - 1, colorBuf + kRing + kRingColours);
    korri::video::clrBlend(colorBuf + kLagging, colorBuf + kRing, colorBuf + kBlended, kRingColours, 4);
}

void update(System*) {
    state.t += 1024;
    shared::state.autoscroll += 256;
    const Vec2i c = cameraPosition();
    state.camY = int64_t{c.y} + (shared::state.autoscroll >> 8);
    const auto anchor = static_cast<uint32_t>(state.camY) * 256u + state.t;
    uint16_t* table = currentTable();
    for (uint32_t line = 0; line < kTableLines; ++line) {
        // BG3 scrolls by camY / 2, so this is 512 times the picture row plus t: the wave holds to
        // the picture and only t moves it. One wave spans 65536 / 512 = 128 lines.
        const uint32_t p = anchor + 512u * line;
        table[line] = static_cast<uint16_t>(c.x / 2 + ((15 * sin_lut[(p >> 7) & 511]) >> 13));
    }
    if (systems::world::state.globalTimer % 8 == 0 && drune::systems::pauseVal <= 0) rotateColours();
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    korri::reg16(hw::reg::BLDCNT) = 0x2842;
    korri::reg16(hw::reg::BLDALPHA) = 0x1010;
    setReg(hw::reg::BG1HOFS, c.x / 2);
    // Ten updates add 2560 to autoscroll, which moves this layer 10 pixels and BG3 only 5.
    setReg(hw::reg::BG1VOFS, (c.y + static_cast<int32_t>((2u * shared::state.autoscroll) >> 8)) / 2);
}

void suspend(System*) { releaseHooks(hdmaRequest, true); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_bollynest_sys, hdmaRequest, true); }
const char* getName() { return "vis_bollynest_sys"; }

}  // namespace

const SystemProcs vis_bollynest_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() {
    requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, static_cast<int32_t>(state.camY / 2), false);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_bollynest, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_bollynest, state)

}  // namespace systems::visuals::vis_bollynest

void openVis_bollynest_sys() {
    namespace v = systems::visuals::vis_bollynest;
    v::state.vis_bollynest_sys = systems::visuals::openVisual(&v::vis_bollynest_sys_Procs, v::opened);
}
