/*
 * Makes the audio tests' input files and the sound they are compared with. A module is built byte
 * by byte in memory and written out, usually to a path in a temporary folder named after the
 * process. The same file can then be rendered through libxmp, resampled and scaled to give the
 * expected mix, while Ogg Vorbis recordings are decoded whole through stb_vorbis. The folder is
 * created when a path is asked for and removed when the test program ends.
 */
#include "test_module.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <xmp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace audiotest {

namespace {

void putBig16(std::vector<uint8_t>& bytes, size_t at, unsigned value) {
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

// Packs one four-byte cell; the sample number is split between the first and third bytes, and the
// period has 12 bits. Sample 1, period 428 (0x1AC), effect 0xF with 0x01 becomes 01 AC 1F 01. A
// row is four cells, so row 1, channel 2 starts at 1084 + 16 + 8 = 1108.
void putCell(std::vector<uint8_t>& bytes, int row, int channel, unsigned sample, unsigned period, unsigned effect,
             unsigned param) {
    const size_t at = 1084 + static_cast<size_t>(row * 16 + channel * 4);
    bytes[at] = static_cast<uint8_t>((sample & 0xF0) | ((period >> 8) & 0x0F));
    bytes[at + 1] = static_cast<uint8_t>(period & 0xFF);
    bytes[at + 2] = static_cast<uint8_t>(((sample & 0x0F) << 4) | (effect & 0x0F));
    bytes[at + 3] = static_cast<uint8_t>(param);
}

}  // namespace

void writeTestModule(const std::string& path, int orders) {
    constexpr size_t sampleBytes = 32;
    std::vector<uint8_t> bytes(1084 + 1024 + sampleBytes, 0);
    const std::string title = "test tune";
    std::copy(title.begin(), title.end(), bytes.begin());
    // Sample 1: 16 words, full volume, looping over all of it.
    const size_t header = 20;
    // Lengths in the sample header count two-byte words, so 32 bytes are stored as 16.
    putBig16(bytes, header + 22, sampleBytes / 2);
    bytes[header + 25] = 64;
    putBig16(bytes, header + 26, 0);
    putBig16(bytes, header + 28, sampleBytes / 2);
    for (int s = 1; s < 31; ++s) putBig16(bytes, header + static_cast<size_t>(s) * 30 + 28, 1);
    // Only the order count is written; the order table stays zero, so each order plays pattern 0
    // and one pattern of 1,024 bytes is enough.
    bytes[950] = static_cast<uint8_t>(orders);
    bytes[951] = 127;
    bytes[1080] = 'M';
    bytes[1081] = '.';
    bytes[1082] = 'K';
    bytes[1083] = '.';
    putCell(bytes, 0, 0, 1, 428, 0xF, 0x01);  // note, speed 1
    putCell(bytes, 0, 1, 1, 214, 0x0, 0x00);  // an octave up on the second channel
    putCell(bytes, 1, 2, 0, 0, 0xD, 0x00);    // pattern break
    for (size_t i = 0; i < sampleBytes; ++i) {
        // Samples are signed bytes: half the wave at 64, half at -64, stored as 192.
        bytes[1084 + 1024 + i] = static_cast<uint8_t>(i < sampleBytes / 2 ? 64 : -64);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<float> referenceModuleMix(const std::string& path, const std::vector<int>& chunks, float gain, bool loop) {
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module(ctx, path.c_str()) != 0) throw std::runtime_error("cannot load " + path);
    xmp_start_player(ctx, 31536, 0);
    xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
    xmp_set_player(ctx, XMP_PLAYER_AMP, 2);
    const float ratio = 31536.0f / 44100.0f;
    std::vector<float> out;
    std::vector<int16_t> rendered;
    bool ended = false;
    for (int n : chunks) {
        rendered.assign(static_cast<size_t>(2 * n), 0);
        // A chunk of 735 output frames needs 735 * 0.7151 = 525.6, cut to 525 module frames of
        // four bytes each. The buffer holds n frames and starts as zeros, so an index that reaches
        // m reads silence: for n = 8, m is 5 and the last frame reads index 5.
        const auto m = static_cast<int>(static_cast<float>(n) * ratio);
        // A loop count of 0 lets the module repeat without limit, and 1 stops it after one pass.
        // The chunk that meets the end is still added below, so the result can be shorter than the
        // chunks asked for.
        if (!ended && xmp_play_buffer(ctx, rendered.data(), 4 * m, loop ? 0 : 1) < 0) ended = true;
        for (int i = 0; i < n; ++i) {
            const auto j = static_cast<size_t>(static_cast<float>(i) * ratio);
            for (size_t side = 0; side < 2; ++side) {
                const double v = static_cast<double>(rendered[2 * j + side]) / 32767.0 * static_cast<double>(gain) * 0.76;
                out.push_back(static_cast<float>(v));
            }
        }
        if (ended) break;
    }
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return out;
}

namespace {

std::filesystem::path tempDir() {
    const char* base = std::getenv("TMPDIR");
    return std::filesystem::path(base != nullptr ? base : "/tmp") / ("audio_test_" + std::to_string(getpid()));
}

// Removes the test's temporary folder when the test program ends.
struct TempCleanup : ::testing::Environment {
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(tempDir(), ignored);
    }
};
// GoogleTest takes ownership of the environment, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const cleanup = ::testing::AddGlobalTestEnvironment(new TempCleanup);

}  // namespace

std::string tempPath(const std::string& name) {
    const std::filesystem::path dir = tempDir();
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::vector<float> decodeRecording(const std::string& path) {
    int err = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
    if (vorbis == nullptr) throw std::runtime_error("cannot open " + path);
    std::vector<float> out;
    float buffer[2 * 1024];
    while (true) {
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis, 2, buffer, 2 * 1024);
        if (got <= 0) break;
        // The count returned is frames per channel, so a full read of 1,024 frames adds 2,048
        // floats.
        out.insert(out.end(), buffer, buffer + 2 * got);
    }
    stb_vorbis_close(vorbis);
    return out;
}

}  // namespace audiotest
