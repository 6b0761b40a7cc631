// Cost of mixing one 1/60 s chunk (735 frames) on the audio thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velmo/audio/mixer_core.h"

namespace {

using namespace velmo::audio;

// A four-channel module with a note on every channel of every row, looping
// for ever: a busier song than the game's.
std::string writeBusyModule() {
    // The process id in the name keeps two runs at the same time from overwriting each other's
    // module.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("audio_bench_" + std::to_string(getpid()) + ".mod");
    constexpr size_t sampleBytes = 2048;
    // 1084 bytes of header, one pattern of 64 rows x 4 channels x 4 bytes (1024), then the sample.
    std::vector<uint8_t> bytes(1084 + 1024 + sampleBytes, 0);
    auto big16 = [&](size_t at, unsigned v) {
        bytes[at] = static_cast<uint8_t>(v >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v & 0xFF);
    };
    // Lengths count 16-bit words, so 2048 bytes are stored as 1024. The loop length below is the
    // same, so the sample repeats whole and its notes don't run out.
    big16(20 + 22, sampleBytes / 2);
    bytes[20 + 25] = 48;
    big16(20 + 28, sampleBytes / 2);
    for (int s = 1; s < 31; ++s) big16(20 + static_cast<size_t>(s) * 30 + 28, 1);
    bytes[950] = 1;
    bytes[951] = 127;
    bytes[1080] = 'M';
    bytes[1081] = '.';
    bytes[1082] = 'K';
    bytes[1083] = '.';
    const unsigned periods[] = {428, 360, 320, 214};
    for (int row = 0; row < 64; ++row) {
        for (int ch = 0; ch < 4; ++ch) {
            // Row 1, channel 2 lands at 1084 + 16 + 8 = 1108 and takes periods[3], 214. Each row
            // holds all four periods, and a channel changes pitch on every row.
            const size_t at = 1084 + static_cast<size_t>(row * 16 + ch * 4);
            const unsigned period = periods[(row + ch) % 4];
            bytes[at] = static_cast<uint8_t>((period >> 8) & 0x0F);
            bytes[at + 1] = static_cast<uint8_t>(period & 0xFF);
            // The high nibble is the low part of the sample number: sample 1, with no effect.
            bytes[at + 2] = 0x10;
        }
    }
    for (size_t i = 0; i < sampleBytes; ++i) {
        bytes[1084 + 1024 + i] = static_cast<uint8_t>(static_cast<int8_t>(100.0 * std::sin(static_cast<double>(i) * 0.05)));
    }
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Owns all that the mixer is given pointers to: the sample blob, the sample infos and the module
// file.
struct Scene {
    Mixer mixer;
    std::vector<float> blob;
    // A deque, because emplace_back leaves earlier elements in place and their addresses go to
    // createSampleSource.
    std::deque<hw::SampleInfo> infos;
    std::string modulePath;

    Scene(int effects, bool module) {
        blob.resize(2 * 44100);
        for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.01));
        mixer.sampleData.store(blob.data());
        for (int e = 0; e < effects; ++e) {
            hw::SampleInfo info{};
            const bool stereo = e % 4 == 3;
            info.channels = stereo ? 2 : 1;
            info.start = static_cast<uint32_t>(e * 1000);
            // Stereo takes two floats a frame, so both kinds last 20000 frames. The furthest end,
            // for e = 15, is 15000 + 40000 = 55000, within the blob's 88200.
            info.end = info.start + 20000 * info.channels;
            info.sampleRate = 44100;
            info.loopMode = 1;
            info.loopStart = 100;
            info.loopEnd = 20000;
            SourceObj* s = createSampleSource(mixer, &infos.emplace_back(info));
            queueCommand(mixer, CommandKind::SetSourceRate, s, 0.8f + 0.05f * static_cast<float>(e));
            queueCommand(mixer, CommandKind::SetSourcePanning, s, static_cast<float>(e) / static_cast<float>(effects));
            queueCommand(mixer, CommandKind::SetSourceVolume, s, 0.5f);
        }
        if (module) {
            modulePath = writeBusyModule();
            SourceObj* s = createFileSource(mixer, modulePath, true);
            queueCommand(mixer, CommandKind::PlaySource, s);
        }
        // One chunk is mixed here, so first-call work stays out of the timed loop.
        std::vector<float> warm(2 * kChunkFrames);
        fillAudio(mixer, warm.data(), kChunkFrames * 8);
    }
    ~Scene() {
        // Must come before the members are destroyed and the module file is removed.
        releaseMixer(mixer);
        if (!modulePath.empty()) std::filesystem::remove(modulePath);
    }
};

void mixChunks(benchmark::State& state, int effects, bool module) {
    Scene scene(effects, module);
    std::vector<float> out(2 * kChunkFrames);
    for (auto _ : state) {
        // The size is in bytes: two 4-byte floats a frame.
        fillAudio(scene.mixer, out.data(), kChunkFrames * 8);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// The budget case: one chunk with 16 effects and a tracker module playing.
void BM_Chunk16EffectsAndModule(benchmark::State& state) { mixChunks(state, 16, true); }
void BM_Chunk16Effects(benchmark::State& state) { mixChunks(state, 16, false); }
// With no effects the source loop is skipped, leaving the module's cost alone.
void BM_ChunkModuleOnly(benchmark::State& state) { mixChunks(state, 0, true); }

BENCHMARK(BM_Chunk16EffectsAndModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chunk16Effects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunkModuleOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
