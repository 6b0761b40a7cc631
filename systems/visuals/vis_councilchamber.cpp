/*
 * Each update turns camera x and the world timer into one blend amount and applies it to palette
 * banks 8 and 9, so the two change together; draw then only sets the scroll. No hook is installed,
 * so suspend is empty and resume just opens again.
 */
#include "systems/visuals/vis_councilchamber.h"

#include <algorithm>

#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "systems/world.h"

namespace systems::visuals::vis_councilchamber {

constinit State state;

int32_t lightAlpha(int32_t cameraX, int64_t globalTimer) {
    // This is 6.25 table steps per tick, so a full swing takes about 82 ticks.
    const auto angle = static_cast<uint32_t>((25 * globalTimer) >> 2) & 511;
    const int64_t d = (60 * int64_t{sin_lut[angle]}) >> 12;
    // The floor of 200 caps the result: 32 * 750 / 950 = 25.26, cut to 25. At x = 475 with no
    // swing the result is 16, and where v reaches 950 it is 0.
    const int64_t v = std::max<int64_t>(cameraX + d, 200);
    const double f = (950.0 - static_cast<double>(v)) / 950.0;
    return f >= 0 ? static_cast<int32_t>(32.0 * f) : 0;
}

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;

const Look kLook = {{{3, 0x5A07, bg::bgCouncilChamber}, {1, 0x5C07, 0}}, 2, kShowBg1 | kShowBg3, nullptr};

void opened(System* sys) { visuals::opened(sys, kLook); }

void update(System*) {
    const int32_t alpha = lightAlpha(cameraPosition().x, systems::world::state.globalTimer);
    blendBank(8, gfx::gfxChamberPal3, gfx::gfxChamberPal1, alpha);
    blendBank(9, gfx::gfxChamberPal4, gfx::gfxChamberPal2, alpha);
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    setReg(hw::reg::BG1HOFS, c.x / 3 + 64);
    setReg(hw::reg::BG1VOFS, c.y / 3 - 40);
    setReg(hw::reg::BG3HOFS, c.x / 4 - 64);
    setReg(hw::reg::BG3VOFS, c.y / 6 + 30);
}

void suspend(System*) {}
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_councilchamber_sys, nullptr, false); }
const char* getName() { return "vis_councilchamber_sys"; }

}  // namespace

const SystemProcs vis_councilchamber_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_councilchamber, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_councilchamber, state)

}  // namespace systems::visuals::vis_councilchamber

void openVis_councilchamber_sys() {
    namespace v = systems::visuals::vis_councilchamber;
    v::state.vis_councilchamber_sys = systems::visuals::openVisual(&v::vis_councilchamber_sys_Procs, v::opened);
}
