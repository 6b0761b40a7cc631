// The sweeper's costliest step: a first reveal that floods the whole board
// (the ten mines packed into the bottom-right corner, the reveal at the
// opposite corner), on a fresh copy of the board each time.
#include <benchmark/benchmark.h>

#include "fake_host.h"
#include "korri/modules.h"
#include "scenes/pda/app_minesweeper.h"

namespace {

namespace ms = scenes::pda::app_minesweeper;

ms::Board cornerBoard() {
    ms::Board b;
    const int mines[ms::kMines][2] = {{13, 5}, {12, 5}, {11, 5}, {10, 5}, {13, 4}, {12, 4},
                                      {11, 4}, {10, 4}, {13, 3}, {12, 3}};
    for (const auto& m : mines) {
        b.cells[m[1] * ms::kWidth + m[0]] |= ms::cbMine;
        for (int y = m[1] - 1; y <= m[1] + 1; ++y)
            for (int x = m[0] - 1; x <= m[0] + 1; ++x)
                if (x >= 0 && x < ms::kWidth && y >= 0 && y < ms::kHeight && (x != m[0] || y != m[1]))
                    b.cells[y * ms::kWidth + x] = static_cast<uint8_t>(b.cells[y * ms::kWidth + x] + 16);
    }
    b.state = ms::gsPlaying;
    return b;
}

void BM_SweeperFloodWholeBoard(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    const ms::Board start = cornerBoard();
    int64_t opened = 0;
    for (auto _ : state) {
        ms::Board b = start;
        ms::reveal(b, 0, 0);
        opened = b.cellsRevealed;
        benchmark::DoNotOptimize(b);
    }
    state.counters["cells"] = static_cast<double>(opened);
    korri::modules::runAll();
}
BENCHMARK(BM_SweeperFloodWholeBoard);

}  // namespace
