/*
 * The camera's height picks one of two paths, each ending in a table of horizontal offsets that
 * hdmaRequest sends to the matching layer. Above water, update works out the band offsets and draw
 * writes them into the table; under water, update writes the table itself. On both paths draw
 * flips the table index last, after the writing is done. The look installs the request, so suspend
 * and close release it.
 */
#include "systems/visuals/vis_fishing.h"

#include <algorithm>

#include "drune/systems/camera.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"

namespace systems::visuals::vis_fishing {

constinit State state;

namespace {

// Priority 3, character block 0, screen block 26, 512 x 256.
constexpr uint16_t kBg3Control = 3 | 26 << 8 | 1 << 14;
const Look kLook = {{{3, kBg3Control, kSkyPicture}}, 1, kShowBg3, hdmaRequest};

// The sky's rows (against camY) where each band begins.
constexpr int32_t kLowerCloud = 63, kHorizon = 123, kWave1 = 129, kWave2 = 138, kWave3 = 146;
constexpr int32_t kWave1Sub1 = 133, kWave1Sub2 = 135, kWave2Sub1 = 142, kWave2Sub2 = 144;

int32_t sine(int32_t value) { return sin_lut[(value >> 7) & 511]; }

void update(System*) {
    const Vec2i cam = cameraPosition();
    const int32_t camX = cam.x;
    State& s = state;
    if (underWater()) {
        s.t += 256;
        s.camY = drune::systems::camera::cameraOffset.y;
        // Lines above the surface stay at camX: with the camera at 155 there are 275 - 155 = 120
        // of them, from 275 on none.
        const int32_t n = std::clamp(kSurfaceY - s.camY, 0, kTableLines);
        uint16_t* table = currentTable();
        fillBand(table, 0, n, camX);
        // Line plus camera height is the world row, so the sway stays fixed to the water and only
        // t moves it, one row per update.
        for (int line = n; line < kTableLines; ++line)
            table[line] = static_cast<uint16_t>(camX + ((sine(line * 256 + s.camY * 256 + s.t) * 3) >> 12));
        return;
    }
    const int32_t t = s.t;
    s.t += 256;
    // Offsets are 24.8 fixed point: the clouds drift by 17/256 and 25/256 pixel per update
    // whatever the camera does, and stand still while it is under water.
    s.upperCloudOffset -= 17;
    s.lowerCloudOffset -= 25;
    // Shifting down and back up keeps the swell to whole pixels before the camera's share is
    // added. At camX = 256 the three sea bands move 51, 76 and 102 pixels, and the differing phase
    // offsets keep the lines out of step.
    s.oceanWave1Offset = (((sine(t + 51456) * 3) >> 12) << 8) + camX * 51;
    s.oceanWave1Sub1Offset = (((sine(t + 102656) * 7) >> 13) << 8) + camX * 51;
    s.oceanWave1Sub2Offset = (((sine(t + 153856) * 7) >> 13) << 8) + camX * 51;
    s.oceanWave2Offset = ((sine(t + 205056) >> 10) << 8) + camX * 76;
    s.oceanWave2Sub1Offset = (((sine(t + 256256) * 9) >> 13) << 8) + camX * 76;
    s.oceanWave2Sub2Offset = (((sine(t + 307456) * 9) >> 13) << 8) + camX * 76;
    s.camY = drune::systems::camera::cameraOffset.y - 26;
    s.oceanWave3Offset = (((sine(t + 358656) * 5) >> 12) << 8) + camX * 102;
}

void draw(System*) {
    const State& s = state;
    if (!underWater()) {
        uint16_t* table = currentTable();
        const auto edge = [&](int32_t row) { return std::clamp(row - s.camY, 0, kTableLines); };
        fillBand(table, 0, edge(kLowerCloud), s.upperCloudOffset >> 8);
        fillBand(table, edge(kLowerCloud), edge(kHorizon), s.lowerCloudOffset >> 8);
        fillBand(table, edge(kHorizon), edge(kWave1), s.oceanWave0Offset >> 8);
        fillBand(table, edge(kWave1), edge(kWave2), s.oceanWave1Offset >> 8);
        fillBand(table, edge(kWave2), edge(kWave3), s.oceanWave2Offset >> 8);
        fillBand(table, edge(kWave3), kTableLines, s.oceanWave3Offset >> 8);
        const struct {
            int32_t row, offset;
        } lines[] = {{kWave1Sub1, s.oceanWave1Sub1Offset},
                     {kWave1Sub2, s.oceanWave1Sub2Offset},
                     {kWave2Sub1, s.oceanWave2Sub1Offset},
                     {kWave2Sub2, s.oceanWave2Sub2Offset}};
        for (const auto& l : lines) {
            const int32_t line = l.row - s.camY;
            if (line >= 0 && line < kTableLines) table[line] = static_cast<uint16_t>(l.offset >> 8);
        }
    }
    drune::systems::visuals::hofsTableIndex ^= 1;
}

void suspend(System*) { releaseHooks(hdmaRequest, false); }
void resume(System* sys) { opened(sys); }
void close(System* sys) { closeVisual(sys, state.vis_fishing_sys, hdmaRequest, false); }
const char* getName() { return "vis_fishing_sys"; }

}  // namespace

const SystemProcs vis_fishing_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

bool underWater() { return drune::systems::camera::cameraOffset.y >= kUnderWaterY; }

void opened(System* sys) { visuals::opened(sys, kLook); }

void hdmaRequest() {
    // BG3's vertical scroll is set on both paths, from a camY that is 26 less than the camera's
    // height above water and equal to it under water.
    requestTable(underWater() ? hw::reg::BG2HOFS : hw::reg::BG3HOFS, hw::reg::BG3VOFS, state.camY, false);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(711, systems_visuals_vis_fishing, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_fishing, state)

}  // namespace systems::visuals::vis_fishing

void openVis_fishing_sys() {
    namespace v = systems::visuals::vis_fishing;
    v::state.vis_fishing_sys = systems::visuals::openVisual(&v::vis_fishing_sys_Procs, v::opened);
}
