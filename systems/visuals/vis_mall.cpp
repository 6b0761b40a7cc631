/*
 * Runs a half-speed back wall, picks frames for two animated tile sets, and cuts a spotlight cone
 * out of a dark layer. Update changes the tile frames and eases darkness and cone width toward
 * their targets, while draw writes scroll and blending. Activating the spotlight installs a
 * vertical-blank and a horizontal-blank handler that reshape window 1 line by line; deactivating,
 * suspending or closing takes them out again. All of these steps meet in the module's state, where
 * spotlightOn tells draw which blending to use.
 */
#include "systems/visuals/vis_mall.h"

#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/camera_options.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/irq.h"
#include "korri/modules.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/split_layout.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::visuals::vis_mall {

constinit State state;

namespace {

namespace bg = korri::backgrounds;
namespace shared = drune::systems::visuals;
namespace cam = drune::systems::camera;
namespace friendpopup = systems::overlay::friendpopup;

constexpr int64_t kLitTop = 1760;  // world rows the cone reaches
constexpr int64_t kLitBottom = 1920;
constexpr int32_t kConeX = 16;     // the cone's axis in the level, before the wrap
constexpr int kTilesetCamera = 2;
constexpr int kTilesetSwitch = 3;
constexpr int kSwitchGroup = 3;

// BG1's darkness is loaded here but not shown; activating the spotlight adds its display bit.
const Look kLook = {{{3, 0x1A07, bg::bgMallbg}, {1, 0x1B09, bg::bgDarkness}}, 2, kShowBg3, nullptr};

void opened(System* sys) {
    visuals::opened(sys, kLook);
    state.tileset2Frame = 0;
    state.tileset3Frame = 0;
}

void update(System*) {
    const Vec2i c = cameraPosition();
    const int64_t f2 = tileset2FrameFor(c.x, c.y);
    // Frames are forced only on a change, with the last one remembered in state; opening resets
    // that memory to 0.
    if (f2 != state.tileset2Frame) {
        drune::systems::animtiles::forceFrame(kTilesetCamera, static_cast<int>(f2));
        state.tileset2Frame = f2;
    }
    const int64_t f3 = tileset3FrameFor(systems::world::switchIsOn(kSwitchGroup), systems::world::state.globalTimer,
                                        cam::flashingAllowed());
    if (f3 != state.tileset3Frame) {
        drune::systems::animtiles::forceFrame(kTilesetSwitch, static_cast<int>(f3));
        state.tileset3Frame = f3;
    }
    state.darknessAlpha = stepToward(state.darknessAlpha, state.darknessAlphaTarget, 5);
    state.spotLightScale = stepToward(state.spotLightScale, state.spotLightScaleTarget, 409);
}

void draw(System*) {
    const Vec2i c = cameraPosition();
    setReg(hw::reg::BG3HOFS, c.x / 2);
    setReg(hw::reg::BG3VOFS, c.y / 2);
    if (state.spotlightOn) {
        korri::reg16(hw::reg::BLDCNT) = 0x3C42;
        // The two blend weights always add up to 16: a darknessAlpha of 224 gives 14 for the
        // darkness and 2 for what lies beneath.
        const auto e = static_cast<uint16_t>(clampTo((int64_t{state.darknessAlpha} * 16) >> 8, 0, 16));
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(e | (16 - e) << 8);
        korri::reg16(hw::reg::WIN1T) = 0;
        korri::reg16(hw::reg::WIN1B) = 180;
    } else {
        korri::reg16(hw::reg::BLDCNT) = 0;
    }
}

void removeHandler() {
    // Another owner's vertical-blank hook must survive, so the pointer is cleared only if it is
    // still this one; hblankInstalled guards the interrupt in the same way.
    if (shared::state.vblank == onVBlank) shared::state.vblank = nullptr;
    if (state.hblankInstalled) korri::irq::del(korri::irq::iiHBlank);
    state.hblankInstalled = false;
}

void suspend(System*) {
    removeHandler();
    korri::reg16(hw::reg::BLDCNT) = 0;
    friendpopup::friendCardStatIrqOverride = 0;
}
// Resume runs the open step; the spotlight flag stays, the handler stays out.
void resume(System* sys) { opened(sys); }
void close(System* sys) {
    // Suspending first removes both handlers and the blending, which is why closeVisual gets no
    // hook to release.
    suspend(sys);
    closeVisual(sys, state.vis_mall_sys, nullptr, false);
}
const char* getName() { return "vis_mall_sys"; }

}  // namespace

const SystemProcs vis_mall_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

// One frame for every 10 pixels of x + y / 2, in a cycle of 11. The remainder is negative left of
// the origin and is lifted back into 0..10: x = -25, y = 0 gives -2, then 9.
int64_t tileset2FrameFor(int32_t x, int32_t y) {
    const int64_t f = ((int64_t{x} + y / 2) / 10) % 11;
    return f < 0 ? f + 11 : f;
}

// Off is frame 0. On, frames 1 to 3 change every 2 ticks; without flashing, one of three further
// groups, frames 4 to 12, is picked every 12 ticks. Timer 26 gives 2 with flashing and 2 + 3 + 6 =
// 11 without.
int64_t tileset3FrameFor(bool switchOn, int64_t globalTimer, bool flashingAllowed) {
    if (!switchOn) return 0;
    int64_t f = 1 + ((globalTimer >> 1) % 3);
    if (!flashingAllowed) f += 3 + 3 * ((globalTimer / 12) % 3);
    return f;
}

void spotlightEdges(int64_t n) {
    const int64_t w = cam::cameraOffset.y + n;
    int64_t left = 0, right = 0;
    if (w >= kLitTop && w <= kLitBottom) {
        // At full scale (4096) the half width grows from 8 pixels at row 1760 to 31 at row 1920;
        // at scale 0 both edges meet on the axis. Rows outside that range keep 0 for both edges.
        const int64_t half = ((600 * (w - kLitTop) + 32768) * state.spotLightScale) >> 24;
        left = state.spotLightCamX - half;
        right = state.spotLightCamX + half;
    }
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(hw::reg::WIN1L) = static_cast<uint16_t>(left);
    mem->reg16(hw::reg::WIN1R) = static_cast<uint16_t>(right);
}

void onVBlank() {
    state.spotLightCamX = state.spotLightX - cam::cameraOffset.x;
    spotlightEdges(0);
}

void onHBlank() {
    const uint16_t line = korriMem()->reg16(hw::reg::VCOUNT);
    if (line <= 179) spotlightEdges(line);
    // A friend card opened under the spotlight keeps its split layout.
    if (friendpopup::getFriendCardStatIrqApplied()) systems::overlay::split_layout::hblank();
}

void vis_mall_activateSpotlight() {
    friendpopup::friendCardStatIrqOverride = 1;
    state.spotlightOn = 1;
    drune::scenes::display |= kShowBg1 | kShowWin1;
    auto& winIn = korri::reg16(hw::reg::WININ);
    // WININ's high byte belongs to window 1: it leaves BG1, the darkness, out inside the cone,
    // while WINOUT's low byte keeps it everywhere else. The other halves are preserved for their
    // own windows.
    winIn = static_cast<uint16_t>((winIn & 0x00FF) | 0x3D00);
    auto& winOut = korri::reg16(hw::reg::WINOUT);
    winOut = static_cast<uint16_t>((winOut & 0xFF00) | 0x3F);
    shared::state.vblank = onVBlank;
    korri::irq::put(korri::irq::iiHBlank, onHBlank);
    state.hblankInstalled = true;
    const auto& body = systems::player::state.body;
    drune::types::Vec2f axis = {kConeX * 256, static_cast<int32_t>(kLitBottom * 256)};
    // The level wraps, so the axis is matched to the player's position before use. Both are in
    // 1/256 pixel, hence the shift afterwards.
    systems::world::moveToCorrectUniverse(axis, {body.x, body.y});
    state.spotLightX = axis.x >> 8;
}

void vis_mall_deactivateSpotlight() {
    friendpopup::friendCardStatIrqOverride = 0;
    state.spotlightOn = 0;
    drune::scenes::display &= static_cast<uint16_t>(~(kShowBg1 | kShowWin1));
    removeHandler();
}

void moduleInit() { state = {}; }
WENDLE_MODULE(710, systems_visuals_vis_mall, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_mall, state)

}  // namespace systems::visuals::vis_mall

void openVis_mall_sys() {
    namespace v = systems::visuals::vis_mall;
    v::state.vis_mall_sys = systems::visuals::openVisual(&v::vis_mall_sys_Procs, v::opened);
}
