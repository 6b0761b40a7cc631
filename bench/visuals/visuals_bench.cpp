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

}  // namespace
