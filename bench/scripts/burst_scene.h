// The place the story's burst benchmarks blow things up in: a flat floor
// across a small level, the camera and the debris ring open. Between timed
// frames every piece is ended through the debris update, a freeze lifted, a
// flash ended and the shake let go, so each burst starts from an empty ring
// as in the game.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace burstbench {

inline constexpr int kCells = 32;

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    systems::levels::LevelData level{};
    Scene() {
        for (int x = 0; x < kCells; ++x) cells[static_cast<size_t>(12 * kCells + x)] = 1;  // the floor
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openDebrisSys();
    }
    // The live pieces.
    static int64_t pieces() {
        int64_t made = 0;
        for (const systems::debris::Debris& d : systems::debris::debris) made += d.life ? 1 : 0;
        return made;
    }
    static void clear() {
        namespace cam = drune::systems::camera;
        for (systems::debris::Debris& d : systems::debris::debris)
            if (d.life) d.life = 1;
        if (cam::freezeTimer > 0) {
            cam::freezeTimer = 0;
            drune::systems::unpause();
        }
        cam::endFlash();
        drune::systems::updateSystems();
        cam::shakeAmount = 0;
    }
};

// Times the frames of a burst: the burst made, the systems' update and
// draw; the pieces it left counted and the scene cleared untimed.
template <class Burst>
void timeBursts(benchmark::State& st, Burst burst) {
    int64_t made = 0;
    for (auto _ : st) {
        burst();
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        st.PauseTiming();
        made = Scene::pieces();
        Scene::clear();
        st.ResumeTiming();
    }
    st.counters["pieces"] = static_cast<double>(made);
    st.SetLabel("per frame of the burst");
}

}  // namespace burstbench
