/*
 * Until elevatorPhase is 1, update does nothing and draw only scrolls. In phase 1 update fades
 * bank 8 and draw shows BG1 through window 1, whose height follows the camera's rise above
 * elevatorFGStartPos. Opening hides BG1 but leaves the phase and fade alone, so after a resume in
 * the finale the next draw brings BG1 back.
 */
#include "systems/visuals/vis_elevator.h"

#include <algorithm>

#include "drune/scenes.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/world.h"

namespace systems::visuals::vis_elevator {

constinit State state;

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;

constexpr int32_t kFadeFull = 4096;
constexpr int32_t kFadeStep = 128;

// The display bits are set by hand: both layers off, then the far one on.
const Look kLook = {{{3, 0x5A07, bg::bgElevatorshaft}, {1, 0x5C05, 0}}, 2, 0, nullptr};

void opened(System* sys) {
    visuals::opened(sys, kLook);
    drune::scenes::display = static_cast<uint16_t>((drune::scenes::display & ~(kShowBg1 | kShowBg3)) | kShowBg3);
}

void update(System*) {
    if (state.elevatorPhase != 1) return;
    // From 0 the fade takes 32 updates to reach 4096 and then stays; a larger value comes down to
    // it. The final blend amount is 4096 >> 8 = 16.
    state.elevatorFade = state.elevatorFade < kFadeFull ? std::min(state.elevatorFade + kFadeStep, kFadeFull)
                                                        : std::max(state.elevatorFade - kFadeStep, kFadeFull);
    blendBank(8, gfx::gfxElevatorPal1, gfx::gfxElevatorPal2, state.elevatorFade >> 8);
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    const int32_t fg = state.elevatorFGStartPos;
    if (state.elevatorPhase == 1) {
        drune::scenes::display |= kShowBg1 | kShowWin1;
        auto& winIn = korri::reg16(hw::reg::WININ);
        winIn = static_cast<uint16_t>((winIn & 0x00FF) | 0x3F00);
        auto& winOut = korri::reg16(hw::reg::WINOUT);
        // BG1 is left out outside the windows, so it shows only through the opening; the mask
        // keeps the upper byte as it was.
        winOut = static_cast<uint16_t>((winOut & 0xFF00) | 0x3D);
        korri::reg16(hw::reg::WIN1L) = 0;
        korri::reg16(hw::reg::WIN1R) = 320;
        korri::reg16(hw::reg::WIN1T) = 0;
        // A camera 30 pixels above the start opens 60 rows, and 90 or more opens all 180; at or
        // below the start the window is empty.
        const int64_t bottom = std::min<int64_t>(2 * (int64_t{fg} - c.y), 180);
        korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(clampTo(bottom, 0, 180));
    }
    setReg(hw::reg::BG1HOFS, 2 * c.x);
    // This moves at the window's rate, so picture row 256 stays at the opening's lower edge: 30
    // pixels up, the scroll is 196 and the window 60 high.
    setReg(hw::reg::BG1VOFS, static_cast<int16_t>(2 * (c.y - fg) + 256));
    setReg(hw::reg::BG3HOFS, c.x / 2 - 64);
    // The wall jumps by 128 rows every two ticks, so it seems to race even when the camera stands
    // still.
    setReg(hw::reg::BG3VOFS, c.y + 128 * static_cast<int32_t>((systems::world::state.globalTimer >> 1) % 2));
}

void suspend(System*) {}
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_elevator_sys, nullptr, false); }
const char* getName() { return "vis_elevator_sys"; }

}  // namespace

const SystemProcs vis_elevator_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_elevator, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_elevator, state)

}  // namespace systems::visuals::vis_elevator

void openVis_elevator_sys() {
    namespace v = systems::visuals::vis_elevator;
    v::state.vis_elevator_sys = systems::visuals::openVisual(&v::vis_elevator_sys_Procs, v::opened);
}
