// What the actors' frame benchmarks share: the player kept unhurt where it
// stands, live actors counted by kind, and the timed frame (the systems'
// update and draw; the sprite table's end-of-frame pass and the caller's
// upkeep untimed).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/player.h"

namespace benchactors {

// A square room of `size` cells: a floor along `floorRow`, a wall in column 0
// and one in column `rightWall` above it.
struct WalledRoom {
    std::vector<uint8_t> cells;
    systems::levels::LevelData level{};

    WalledRoom(int size, int floorRow, int rightWall) : cells(static_cast<size_t>(size * size)) {
        for (int x = 0; x < size; ++x) cells[static_cast<size_t>(floorRow * size + x)] = 1;
        for (int y = 0; y < floorRow; ++y)
            cells[static_cast<size_t>(y * size)] = cells[static_cast<size_t>(y * size + rightWall)] = 1;
        level.width = static_cast<decltype(level.width)>(size);
        level.height = static_cast<decltype(level.height)>(size);
        level.cells = cells.data();
    }
};

// The player's body with its left edge on pixel column `left` and its feet
// on row `feet`, out of harm's way for a while.
inline void keepPlayer(int32_t left, int32_t feet) {
    auto& p = systems::player::state;
    p.body.x = left * 256;
    p.body.y = (feet - p.body.h) * 256;
    p.mode = systems::player::pmNormal;
    p.invulnTimer = 10;
    p.invincibilityLock = 10;
}

inline int live(const systems::actors::ActorImpl* kind) {
    int n = 0;
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        n += a->impl == kind;
    return n;
}

// Untimed frames before the timed ones (the scene under way), each with its
// sprite table's pass and `upkeep()`.
template <class Upkeep>
void settle(int n, Upkeep upkeep) {
    for (int i = 0; i < n; ++i) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
        upkeep();
    }
}

// Runs the benchmark's frames: the timed update and draw, then, untimed,
// the sprite table's pass and `upkeep()` (after it reads the frame).
template <class Upkeep>
void frames(benchmark::State& st, Upkeep upkeep) {
    for (auto _ : st) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        st.PauseTiming();
        upkeep();
        drune::objs::oamUpdate();
        st.ResumeTiming();
    }
}

}  // namespace benchactors
