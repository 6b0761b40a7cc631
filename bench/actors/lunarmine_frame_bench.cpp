// One frame of the lunar mine's system in a full mine level (32 x 256
// cells, a rock marker in every free 2 x 2 block of a checkerboard, as dense
// as the mines get) while the player climbs up through it a pixel a frame:
// the quota check, the window of markers near the player, the tracked rock
// actors made and let go, and the draw of the markers on screen. Timed: the
// mine system's update and draw. Untimed: moving the player and the camera,
// the rest of the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "output/scenes/openers.h"
#include "systems/actors.h"
#include "systems/lunarmine.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace lm = systems::lunarmine;
constexpr int kWidth = 32, kHeight = 256;

struct Mine {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kWidth * kHeight);
    systems::levels::LevelData level{};
    int64_t markers = 0;

    Mine() {
        // Every other 2 x 2 block a rock (markers 126..129 in turn), a
        // two-cell shaft up the middle left clear for the climb.
        for (int r = 0; r + 1 < kHeight; r += 4)
            for (int c = 0; c + 1 < kWidth; c += 2) {
                if (c == 14) continue;
                const int rr = r + ((c / 2) % 2) * 2;
                cells[static_cast<size_t>(rr * kWidth + c)] = static_cast<uint8_t>(126 + (c / 2 + r / 4) % 4);
                ++markers;
            }
        level.width = kWidth;
        level.height = kHeight;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 20, false);
        openCameraSys();
        openActorSys();
        openLunarMineSys(20);
    }
};

void BM_LunarMineFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Mine mine;
    auto& body = systems::player::state.body;
    body = {15 * 16 * 256, (kHeight - 4) * 16 * 256, 14, 27};
    int64_t made = 0, peak = 0;
    for (auto _ : st) {
        lm::LunarMineSys* sys = lm::state.lunarMineSys;
        sys->procs->update(sys);
        sys->procs->draw(sys);
        st.PauseTiming();
        peak = std::max(peak, lm::state.rockCount);
        made += lm::state.rockCount;
        drune::objs::oamUpdate();
        body.y -= 256;  // a pixel up the shaft a frame, from the bottom to the top and again
        if (body.y < 2 * 16 * 256) body.y = (kHeight - 4) * 16 * 256;
        drune::systems::camera::cameraOffset = {(body.x >> 8) - 160, (body.y >> 8) - 90};
        st.ResumeTiming();
    }
    st.counters["markers"] = static_cast<double>(mine.markers);
    st.counters["most rocks tracked"] = static_cast<double>(peak);
    korri::modules::runAll();
}
BENCHMARK(BM_LunarMineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
