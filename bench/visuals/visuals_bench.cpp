// The area visuals' per-frame work while the camera moves: a banded visual
// (fills of the 180-line table), the nest (a sine per line and its turning
// colours) and the request of the vertical blank; and the open step, which
// unpacks the pictures into video memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/visuals.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "drune/objs.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/world.h"
#include "visual_catalogue.h"

namespace {

namespace engine = drune::systems;
namespace cam = drune::systems::camera;

engine::System* openOne(std::string_view name) {
    test::findVisual(name)->open();
    for (engine::System* s = engine::head; s; s = s->next)
        if (name == s->procs->getName()) return s;
    return nullptr;
}

// One frame of a visual: update, the vertical blank's request, draw.
void frames(benchmark::State& state, std::string_view name) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    engine::System* sys = openOne(name);
    int32_t x = 0, y = 0;
    for (auto _ : state) {
        x += 3;
        y += 1;
        cam::cameraOffset = {x, y};
        ++systems::world::state.globalTimer;
        sys->procs->update(sys);
        drune::systems::visuals::vblank();
        sys->procs->draw(sys);
    }
    korri::modules::runAll();
}

void BM_BandedVisualFrame(benchmark::State& state) { frames(state, "vis_wytchberg_sys"); }
BENCHMARK(BM_BandedVisualFrame);

void BM_WaveVisualFrame(benchmark::State& state) { frames(state, "vis_bollynest_sys"); }
BENCHMARK(BM_WaveVisualFrame);

// The open step of the visual with the largest pictures (two 64 x 64 maps'
// worth of tiles unpacked, 48 colours).
void BM_OpenJunkyard(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    for (auto _ : state) {
        openVis_junkyard_sys();
        engine::closeLocalSystems();
    }
    korri::modules::runAll();
}
BENCHMARK(BM_OpenJunkyard);

// One frame of the upper city's spotlight handler with both cones open: the
// vertical blank's hook, then the per-line handler for each of the 180 lines
// (VCOUNT as the runner sets it), with the camera across the cones' rows.
void BM_SpotlightLinesFrame(benchmark::State& state) {
    namespace upper = systems::visuals::vis_echelonupper;
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    openVis_echelonupper_sys();
    upper::vis_setToDarkness();
    upper::setupCherubSpotlights();
    upper::state.spotLightScale = 4096;
    hw::SharedHardwareBlock* mem = korriMem();
    int32_t x = 880;
    for (auto _ : state) {
        x = x == 960 ? 880 : x + 1;
        cam::cameraOffset = {x, 600};
        upper::onVBlank();
        for (uint16_t line = 0; line < 180; ++line) {
            mem->reg16(hw::reg::VCOUNT) = line;
            upper::onHBlank();
        }
        benchmark::DoNotOptimize(mem->reg16(hw::reg::WIN1R));
    }
    korri::modules::runAll();
}
BENCHMARK(BM_SpotlightLinesFrame);

// One frame of the dark planet's visual: its update (the darkness measured
// against all eleven light points), the vertical blank's hook, eight large
// circles of light (two quadrant sprites and two line events each), its
// draw, and the line-match handler at every line the runner would raise it.
void BM_XenolithFrame(benchmark::State& state) {
    namespace xeno = systems::visuals::vis_xenolith;
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    openVis_xenolith_sys();
    engine::System* sys = xeno::state.vis_xenolith_sys;
    hw::SharedHardwareBlock* mem = korriMem();
    int32_t x = 880;
    for (auto _ : state) {
        x = x == 960 ? 880 : x + 1;
        cam::cameraOffset = {x, 300};
        cam::cameraCenter = {x + 160, 390};
        ++systems::world::state.globalTimer;
        sys->procs->update(sys);
        drune::objs::objNum = drune::objs::kObjCount;
        drune::objs::objAffCount = 0;
        xeno::onVBlank();
        for (int i = 0; i < 8; ++i) xeno::xenolith_drawIllumination({20 + 40 * i, 30 + 16 * i}, {480, 480});
        sys->procs->draw(sys);
        for (uint16_t line = 0; line < 180; ++line) {
            if (line != mem->reg16(hw::reg::DISPSTAT) >> 8) continue;
            mem->reg16(hw::reg::VCOUNT) = line;
            xeno::onVCount();
        }
        benchmark::DoNotOptimize(xeno::state.lineIndex);
    }
    korri::modules::runAll();
}
BENCHMARK(BM_XenolithFrame);

}  // namespace
