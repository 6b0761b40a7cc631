// What one update of the video player costs when it decodes a frame: the
// run-length blocks of the frame's tiles and map unpacked into video
// memory. The largest frame of our videos, and the worst frame the player
// takes (1,024 tiles that nothing compresses).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "korri/bios.h"
#include "systems/fmv.h"
#include "tools/fmv/encode.h"

namespace {

namespace fmv = systems::fmv;

uint32_t blockSize(const uint8_t* b) { return b[1] | uint32_t{b[2]} << 8 | uint32_t{b[3]} << 16; }

struct Frame {
    const uint8_t* tiles;
    const uint8_t* map;
};

// The frame whose tiles unpack to the most bytes, over every video.
Frame largest() {
    const fmv::VideoData* videos[] = {&fmv::fmvCorebeastdie,  &fmv::fmvAppear,       &fmv::fmvSeeDrill,
                                      &fmv::fmvJailbreak,     &fmv::fmvSpaceDogfight, &fmv::fmvIntroMechanic,
                                      &fmv::fmvEnsis,         &fmv::fmvBearsFull,     &fmv::fmvMamacudaExit,
                                      &fmv::fmvXeno,          &fmv::fmvBearshipAppear};
    Frame best{videos[0]->tiles[0], videos[0]->maps[0]};
    for (const fmv::VideoData* v : videos)
        for (int64_t k = 0; k < v->frameCount; ++k)
            if (blockSize(v->tiles[k]) > blockSize(best.tiles)) best = {v->tiles[k], v->maps[k]};
    return best;
}

alignas(4) uint8_t gTiles[fmv::kTileBufferBytes];
alignas(4) uint8_t gMap[fmv::kMapBytes];

void decode(benchmark::State& state, const Frame& f) {
    for (auto _ : state) {
        RLUnCompVram(f.tiles, gTiles);
        RLUnCompVram(f.map, gMap);
        benchmark::DoNotOptimize(gTiles);
        benchmark::ClobberMemory();
    }
    state.counters["tile bytes"] = blockSize(f.tiles);
}

void BM_LargestFrameOfOurVideos(benchmark::State& state) { decode(state, largest()); }
BENCHMARK(BM_LargestFrameOfOurVideos);

void BM_WorstFrameThePlayerTakes(benchmark::State& state) {
    // 1,024 different tiles of noise: no runs anywhere.
    std::mt19937 rng(7);
    std::vector<uint8_t> tiles(fmv::kTileBufferBytes);
    for (uint8_t& b : tiles) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> map(fmv::kMapBytes);
    for (size_t i = 0; i < map.size(); i += 2) map[i] = static_cast<uint8_t>(i / 2), map[i + 1] = static_cast<uint8_t>(i / 512 & 3);
    static const std::vector<uint8_t> tileBlock = fmvenc::rlCompress(tiles), mapBlock = fmvenc::rlCompress(map);
    decode(state, {tileBlock.data(), mapBlock.data()});
}
BENCHMARK(BM_WorstFrameThePlayerTakes);

}  // namespace
