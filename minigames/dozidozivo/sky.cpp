/*
 * Keeps one animated sky in a module state and turns it into scroll registers. After initSky,
 * updateSky advances the picture and drawSky adds up our own scroll, the current quarter's offset
 * and the camera's share. Changing frames therefore costs no tile copies, just a different scroll.
 */
#include "minigames/dozidozivo/sky.h"

#include "abi/velmo_abi.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "minigames/dozidozivo/mode7.h"
#include "systems/visuals/framework.h"

namespace minigames::dozidozivo::sky {

constinit SkyState state;

namespace {
namespace reg = hw::reg;
namespace m7 = mode7;

// Size 1 (64 x 32 cells), priority 3, character block 0, screen block 26.
constexpr uint16_t kControl = 1u << 14 | 26u << 8 | 3u;
}  // namespace

void initSky(int64_t bg) {
    state.made = true;
    sky = {};
    sky.bg = bg;
    sky.frameTimer = kFrameUpdates;
    const int layer = static_cast<int>(bg & 3);
    korri::reg16(reg::BG0CNT + 2 * static_cast<uint32_t>(layer)) = kControl;
    systems::visuals::loadBackground(layer, korri::backgrounds::bgDozidozivoSky);
}

void translateSky(int32_t dx, int32_t dy) {
    sky.x += dx;
    sky.y += dy;
}

void updateSky() {
    if (sky.frameTimer < 1) {
        // The update that changes the frame is itself one of its seven, so the timer restarts at
        // 6; initSky starts it at the full 7.
        sky.frameTimer = kFrameUpdates - 1;
        sky.frame = (sky.frame + 1) & 3;
    } else {
        --sky.frameTimer;
    }
}

void drawSky() {
    const m7::M7Camera& c = m7::camera3d;
    const Offset& o = skyAnimOffset[sky.frame & 3];
    // The sky moves far less than the floor: camera x counts for a quarter pixel per whole unit,
    // depth for one pixel per 64.
    korri::reg16(reg::BG3HOFS) = static_cast<uint16_t>((sky.x >> 8) + o.x + (c.yaw >> 5) + (c.x >> 10));
    korri::reg16(reg::BG3VOFS) =
        static_cast<uint16_t>((sky.y >> 8) + o.y - (c.z >> 14) - m7::m7_horizon_line());
}

void bakeCamera3dIntoSkyOffset() {
    const m7::M7Camera& c = m7::camera3d;
    sky.x -= static_cast<int32_t>(((c.x >> 10) + (c.yaw >> 5)) * 256);
    sky.y -= static_cast<int32_t>(((c.z >> 14) + m7::m7_horizon_line()) * 256);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(561, minigames_dozidozivo_sky, moduleInit)
WENDLE_MODULE_STATE(minigames_dozidozivo_sky, state)

}  // namespace minigames::dozidozivo::sky
