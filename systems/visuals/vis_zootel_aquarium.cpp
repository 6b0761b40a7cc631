/*
 * Waves one background line by line and lays a second, faint one over it. update stores the camera
 * height along with the wave table, and draw and hdmaRequest reuse that stored height, so the
 * layers and the wave agree within a frame.
 */
#include "systems/visuals/vis_zootel_aquarium.h"

#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "systems/visuals/arith.h"

namespace systems::visuals::vis_zootel_aquarium {

State state;

namespace {

namespace bg = korri::backgrounds;

const Look kLook = {{{1, 0x1A07, bg::bgZootelAquarium}, {3, 0x1B06, bg::bgZootelGlass}}, 2, kShowBg1 | kShowBg3,
                    hdmaRequest};

// Used for opening and for resume, so the colour is written again after a suspend.
void opened(System* sys) {
    visuals::opened(sys, kLook);
    // The level's tiles tint their glass with colour 1.
    korri::kit::pal_manager::colorBuf[1] = korriBgPalData[bg::bgZootelGlass][0];
}

void update(System*) {
    state.t += 256;
    const Vec2i c = cameraPosition();
    state.camY = c.y;
    const auto anchor = static_cast<uint32_t>(state.camY) * 256u + state.t;
    uint16_t* table = currentTable();
    for (uint32_t line = 0; line < kTableLines; ++line) {
        // A line moves the table index by 4, so a wave is 128 lines long, and an update moves it
        // by 2. Two pixels of camera climb also move it by 4, while the layer scrolls one line, so
        // the wave stays fixed to the water.
        const uint32_t p = anchor + 512u * line;
        table[line] = static_cast<uint16_t>(c.x / 2 + ((3 * sin_lut[(p >> 7) & 511]) >> 12));
    }
}

void draw(System*) {
    korri::reg16(hw::reg::BLDCNT) = 0x3248;
    // The glass gets a weight of 1 out of 16 and the picture behind it the full 16.
    korri::reg16(hw::reg::BLDALPHA) = 0x1001;
    // 320 / 256 is 1.25, so 100 pixels of camera movement shift the glass by 125.
    setReg(hw::reg::BG3HOFS, mul32(320, cameraPosition().x) >> 8);
    setReg(hw::reg::BG3VOFS, mul32(320, static_cast<int32_t>(state.camY)) >> 8);
}

void suspend(System*) { releaseHooks(hdmaRequest, true); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_zootel_aquarium_sys, hdmaRequest, true); }
const char* getName() { return "vis_zootel_aquarium_sys"; }

}  // namespace

const SystemProcs vis_zootel_aquarium_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() {
    requestTable(hw::reg::BG1HOFS, hw::reg::BG1VOFS, static_cast<int32_t>(state.camY / 2), false);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_zootel_aquarium, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_zootel_aquarium, state)

}  // namespace systems::visuals::vis_zootel_aquarium

void openVis_zootel_aquarium_sys() {
    namespace v = systems::visuals::vis_zootel_aquarium;
    v::state.vis_zootel_aquarium_sys =
        systems::visuals::openVisual(&v::vis_zootel_aquarium_sys_Procs, v::opened);
}
