/*
 * Story calls switch BG3 between the skyline and a dark layer, and draw applies the choice through
 * the control and blend registers. In the dark, onVBlank turns the cones' world positions into
 * screen positions and onHBlank moves the window edges line by line, which gives the cones their
 * slanted sides. Both handlers are installed by vis_setToDarkness, not by the look, so suspend,
 * close and vis_setToBackdrop all go through removeHandler.
 */
#include "systems/visuals/vis_echelonupper.h"

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"

namespace systems::visuals::vis_echelonupper {

constinit State state;

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;
namespace shared = drune::systems::visuals;
namespace cam = drune::systems::camera;

constexpr int64_t kLitTop = 432;     // world rows the cones reach
constexpr int64_t kLitBottom = 864;
// Priority 1 puts the dark layer in front of BG1 and of the skyline's own priority 3. The two maps
// lie in different screen blocks, 30 and 26, so changing the control value is enough to swap
// pictures.
constexpr uint16_t kDarkControl = 0x1E05;
constexpr uint16_t kPictureControl = 0x5A07;
constexpr uint16_t kNightBackdrop = 0x4E4F;

const Look kLook = {{{3, kDarkControl, bg::bgDarkness}, {3, kPictureControl, bg::bgPreCouncil}, {1, 0x5C07, 0}},
                    3,
                    kShowBg1 | kShowBg3,
                    nullptr,
                    0};

void opened(System* sys) {
    state.darkMode = 0;
    state.doorPalCycleOn = 0;
    visuals::opened(sys, kLook);
    // The backdrop is the picture's, not the dark layer's (loaded first).
    korri::kit::pal_manager::colorBuf[0] = korriBgPalData[bg::bgPreCouncil][0];
}

void update(System*) {
    state.darknessAlpha = stepToward(state.darknessAlpha, state.darknessAlphaTarget, 5);
    state.spotLightScale = stepToward(state.spotLightScale, state.spotLightScaleTarget, 204);
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    setReg(hw::reg::BG1HOFS, c.x / 2);
    setReg(hw::reg::BG1VOFS, c.y / 2);
    setReg(hw::reg::BG3HOFS, c.x / 3);
    setReg(hw::reg::BG3VOFS, c.y / 3);
    if (!state.darkMode) {
        korri::reg16(hw::reg::BLDCNT) = 0;
        korri::reg16(hw::reg::BG3CNT) = kPictureControl;
    } else {
        korri::reg16(hw::reg::BG3CNT) = kDarkControl;
        korri::reg16(hw::reg::BLDCNT) = 0x3648;
        // The two weights sum to 16: a darkness of 224 gives 14 for the dark layer and 2 for what
        // lies behind it.
        const auto e = static_cast<uint16_t>(clampTo((int64_t{state.darknessAlpha} * 16) >> 8, 0, 16));
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(e | (16 - e) << 8);
        korri::reg16(hw::reg::WIN0T) = 0;
        // Top and bottom stay at full height; the cones' shape comes only from the left and right
        // edges.
        korri::reg16(hw::reg::WIN0B) = 180;
        korri::reg16(hw::reg::WIN1T) = 0;
        korri::reg16(hw::reg::WIN1B) = 180;
    }
    if (state.doorPalCycleOn) {
        state.doorPalPhase += 1000;
        // A sine of -4096..4096 becomes a blend amount of 0..32; one throb lasts about 65 frames.
        const int32_t alpha = (sin_lut[(state.doorPalPhase >> 7) & 511] + 4096) >> 8;
        blendBank(1, gfx::gfxUpperDoorPal1, gfx::gfxUpperDoorPal2, alpha);
    }
}

void removeHandler() {
    // The hook is cleared only if it is still this module's, and the interrupt only if it was put
    // here, so a second call does nothing and another visual's hook survives.
    if (shared::state.vblank == onVBlank) shared::state.vblank = nullptr;
    if (state.hblankInstalled) korri::irq::del(korri::irq::iiHBlank);
    state.hblankInstalled = false;
}

void suspend(System*) { removeHandler(); }
// Resume keeps the dark flag and the door's cycle; the handler stays out.
void resume(System* sys) {
    // opened clears both flags, so they are saved around it.
    const uint8_t dark = state.darkMode, door = state.doorPalCycleOn;
    opened(sys);
    state.darkMode = dark;
    state.doorPalCycleOn = door;
}
void close(System* sys) {
    removeHandler();
    closeVisual(sys, state.vis_echelonupper_sys, nullptr, false);
}
const char* getName() { return "vis_echelonupper_sys"; }

void setWindows(uint16_t on, uint16_t off) {
    drune::scenes::display = static_cast<uint16_t>((drune::scenes::display & ~off) | on);
}

}  // namespace

const SystemProcs vis_echelonupper_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void spotlightEdges(int64_t n) {
    const int64_t w = cam::cameraOffset.y + n;
    int64_t l0 = 0, r0 = 0, l1 = 0, r1 = 0;
    if (w >= kLitTop && w <= kLitBottom) {
        // At full scale the half-width grows from 32768 * 4096 >> 24 = 8 pixels at row 432 to 30
        // at row 864; at scale 0 both edges meet on the axis. Rows outside that range get zero for
        // all four edges.
        const int64_t half = ((216 * (w - kLitTop) + 32768) * state.spotLightScale) >> 24;
        l0 = state.spotLightLeftCamX - half;
        r0 = state.spotLightLeftCamX + half;
        l1 = state.spotLightRightCamX - half;
        r1 = state.spotLightRightCamX + half;
    }
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(hw::reg::WIN0L) = static_cast<uint16_t>(l0);
    mem->reg16(hw::reg::WIN0R) = static_cast<uint16_t>(r0);
    mem->reg16(hw::reg::WIN1L) = static_cast<uint16_t>(l1);
    mem->reg16(hw::reg::WIN1R) = static_cast<uint16_t>(r1);
}

void onVBlank() {
    state.spotLightLeftCamX = state.spotLightLeftX - cam::cameraOffset.x;
    state.spotLightRightCamX = state.spotLightRightX - cam::cameraOffset.x;
    spotlightEdges(0);
}

void onHBlank() {
    const uint16_t line = korriMem()->reg16(hw::reg::VCOUNT);
    if (line <= 180) spotlightEdges(line);
}

void vis_setToDarkness() {
    state.darkMode = 1;
    // Inside either window BG3 is the one layer left out, which cuts the hole in the dark;
    // outside, every layer is drawn. The windows themselves are switched on by the setup calls
    // below.
    korri::reg16(hw::reg::WININ) = 0x3737;
    auto& winOut = korri::reg16(hw::reg::WINOUT);
    winOut = static_cast<uint16_t>((winOut & 0xFF00) | 0x3F);
    shared::state.vblank = onVBlank;
    korri::irq::put(korri::irq::iiHBlank, onHBlank);
    state.hblankInstalled = true;
    korri::kit::pal_manager::colorBuf[0] = kNightBackdrop;
}

void setupRudodirSpotlight() {
    state.spotLightLeftX = 1040;
    setWindows(kShowWin0, kShowWin1);
}

void setupCherubSpotlights() {
    state.spotLightLeftX = 997;
    state.spotLightRightX = 1093;
    setWindows(kShowWin0 | kShowWin1, 0);
}

void vis_setToBackdrop() {
    // On the next draw this brings back the skyline's control value and turns blending off; the
    // darkness level and its target are kept.
    state.darkMode = 0;
    setWindows(0, kShowWin0 | kShowWin1);
    removeHandler();
    korri::kit::pal_manager::colorBuf[0] = 0;
}

void vis_activateDoorPalCycle() { state.doorPalCycleOn = 1; }

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_echelonupper, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_echelonupper, state)

}  // namespace systems::visuals::vis_echelonupper

void openVis_echelonupper_sys() {
    namespace v = systems::visuals::vis_echelonupper;
    v::state.vis_echelonupper_sys = systems::visuals::openVisual(&v::vis_echelonupper_sys_Procs, v::opened);
}
