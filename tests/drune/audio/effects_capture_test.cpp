// The game's sound effects played by number through the real mixer on SDL's
// disk driver: each sounds for its own length, the ring cuts the oldest of
// four short, a looping effect keeps going until cancelled. Every capture is
// also written as a WAV file (build/sfx_capture/) for listening.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drune/audio.h"
#include "korri/platform.h"
#include "velmo/audio/mixer.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/services.h"

namespace {

namespace fs = std::filesystem;
using namespace drune::audio;

const fs::path kCaptureDir = fs::path(WENDLE_BINARY_DIR) / "sfx_capture";

void writeWav(const fs::path& path, const std::vector<float>& stereo) {
    std::vector<int16_t> pcm(stereo.size());
    std::transform(stereo.begin(), stereo.end(), pcm.begin(), [](float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// The sounding stretch of one side: first and one past the last frame whose
// value is above the threshold.
struct Span {
    size_t first = 0, end = 0;
    size_t length() const { return end - first; }
};
Span sounding(const std::vector<float>& out, int side, float threshold = 1e-4f) {
    Span s{out.size() / 2, 0};
    for (size_t f = 0; f < out.size() / 2; ++f) {
        if (std::fabs(out[2 * f + static_cast<size_t>(side)]) > threshold) {
            s.first = std::min(s.first, f);
            s.end = f + 1;
        }
    }
    if (s.end == 0) s.first = 0;
    return s;
}

// Sign changes per second of the left side in the first and the last quarter
// of its sounding stretch: a rough pitch at the start and at the end.
struct Pitch {
    double start = 0, end = 0;
};
Pitch pitchOf(const std::vector<float>& out) {
    const Span s = sounding(out, 0);
    const size_t q = s.length() / 4;
    auto rate = [&](size_t from) {
        int n = 0;
        for (size_t f = from + 1; f < from + q; ++f) n += (out[2 * f] > 0) != (out[2 * f - 2] > 0);
        return n * 44100.0 / static_cast<double>(std::max<size_t>(1, q));
    };
    return {rate(s.first), rate(s.end - q)};
}

class RealMixer : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(kCaptureDir);
        velmo::fillServiceTable(*block);
        korriSetMem(block.get());
        drune::audio::moduleInit();
    }
    void TearDown() override {
        if (open_) capture();
        drune::audio::moduleInit();
    }

    // delayMs: the disk driver's pause between buffers.
    void openDevice(const std::string& name, const char* delayMs = "1") {
        capturePath_ = (kCaptureDir / (name + ".raw")).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capturePath_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", delayMs, 1);
        velmo::audio::openMixer();
        open_ = true;
        initAudio();
    }
    // Closes the device and returns everything it played; keeps it as WAV.
    std::vector<float> capture() {
        velmo::audio::closeMixer();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
        drune::audio::moduleInit();
        std::vector<float> out;
        {
            std::ifstream in(capturePath_, std::ios::binary | std::ios::ate);
            out.resize(static_cast<size_t>(in.tellg()) / sizeof(float));
            in.seekg(0);
            in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
        }
        writeWav(fs::path(capturePath_).replace_extension(".wav"), out);
        fs::remove(capturePath_);
        return out;
    }
    // One game frame as the runner runs it: the game's update (requests, the
    // audio step, the sweep), then the mixer's housekeeping.
    static void frame(const std::function<void()>& requests = [] {}) {
        requests();
        updateAudio();
        velmo::audio::updateMixer();
        clearInactiveSoundInstances();
    }
    // Frames until the condition holds (the audio thread runs meanwhile).
    static void frameUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
    }
    // One game frame per audio buffer: the device is locked while a frame
    // runs, so each frame's requests take effect in the next buffer of 1024
    // frames. Call lockStep() first and unlockStep() at the end. A test thread
    // that is not scheduled for a whole buffer lets the device mix another
    // one before the next frame; pacedBuffers_ keeps which buffer each frame
    // started, and onePerFrame() keeps one buffer per frame from a capture.
    static void lockStep() { SDL_LockAudio(); }
    static void unlockStep() { SDL_UnlockAudio(); }
    void paced(const std::function<void()>& requests = [] {}) {
        frame(requests);
        pacedBuffers_.push_back(velmo::audio::theMixer().callbacks.load());
        const uint64_t target = pacedBuffers_.back() + 1;
        SDL_UnlockAudio();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (velmo::audio::theMixer().callbacks.load() < target) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the device stopped";
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        SDL_LockAudio();
    }
    // The capture as if every paced frame had been followed by exactly one
    // buffer: the buffers before the first frame, the first buffer mixed after
    // each frame, then everything from the last frame on. The song started by
    // the first paced frame marks that frame's buffer in the capture (the
    // device may write silence before the mixer's first callback).
    std::vector<float> onePerFrame(const std::vector<float>& out) const {
        const size_t n = 2 * velmo::audio::kBufferFrames;  // floats per buffer
        const size_t buffers = out.size() / n;
        const int64_t offset = static_cast<int64_t>(sounding(out, 0).first / velmo::audio::kBufferFrames) -
                               static_cast<int64_t>(pacedBuffers_.front());
        auto bufferOf = [&](size_t frameIndex) {
            return static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(pacedBuffers_[frameIndex]) + offset, 0,
                                                           static_cast<int64_t>(buffers)));
        };
        std::vector<float> kept(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(bufferOf(0) * n));
        for (size_t f = 0; f + 1 < pacedBuffers_.size(); ++f) {
            const size_t b = bufferOf(f);
            if (b < buffers) kept.insert(kept.end(), out.begin() + static_cast<std::ptrdiff_t>(b * n),
                                         out.begin() + static_cast<std::ptrdiff_t>((b + 1) * n));
        }
        kept.insert(kept.end(), out.begin() + static_cast<std::ptrdiff_t>(bufferOf(pacedBuffers_.size() - 1) * n),
                    out.end());
        return kept;
    }
    static void waitBuffers(uint64_t n) {
        const uint64_t target = velmo::audio::theMixer().callbacks.load() + n;
        frameUntil([&] { return velmo::audio::theMixer().callbacks.load() >= target; });
    }

    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();

private:
    std::vector<uint64_t> pacedBuffers_;
    std::string capturePath_;
    bool open_ = false;
};

TEST_F(RealMixer, EffectsPlayedByNumberSoundForTheirOwnLength) {
    struct Case {
        Sfx sfx;
        const char* name;
    };
    const Case cases[] = {
        {0, "robot_hurt_a"}, {21, "gun_shot_a"},   {47, "menu_move"},    {59, "explosion"},
        {83, "land_soft"},   {130, "jump"},        {9, "shard_chime"},   {168, "menu_confirm"},
    };
    std::vector<Pitch> pitches;
    std::vector<size_t> lengths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDevice(std::to_string(c.sfx) + "_" + c.name);
        SoundInstance inst = 0;
        frame([&] { inst = playSound(c.sfx); });
        ASSERT_NE(inst, 0u);
        frameUntil([&] { return !active(inst); });
        waitBuffers(2);
        const std::vector<float> out = capture();

        const hw::SampleInfo& info = sampleInfos[c.sfx];
        const double expected = static_cast<double>((info.end - info.start) / info.channels) * 44100.0 / info.sampleRate;
        for (int side : {0, 1}) {
            const Span s = sounding(out, side);
            EXPECT_GT(static_cast<double>(s.length()), expected * 0.85) << "side " << side;
            EXPECT_LE(static_cast<double>(s.length()), expected + 1.0) << "side " << side;
        }
        const float peak = std::fabs(*std::max_element(out.begin(), out.end(), [](float a, float b) {
            return std::fabs(a) < std::fabs(b);
        }));
        EXPECT_GT(peak, 0.1f);
        pitches.push_back(pitchOf(out));
        lengths.push_back(sounding(out, 0).length());
    }
    // A robot's yelp falls, the jump and the shard chime rise, the menu move
    // holds its pitch; the explosion rolls on long after the menu's blip.
    EXPECT_LT(pitches[0].end, 0.8 * pitches[0].start);
    EXPECT_GT(pitches[5].end, 1.5 * pitches[5].start);
    EXPECT_GT(pitches[6].end, 1.5 * pitches[6].start);
    EXPECT_NEAR(pitches[2].end, pitches[2].start, 0.1 * pitches[2].start);
    EXPECT_GT(lengths[3], 4 * lengths[2]);
}

TEST_F(RealMixer, FourthEffectOfAFrameCutsTheFirstShort) {
    openDevice("ring_of_four");
    // The first goes left, the other three right: the left side shows the cut.
    frame([] {
        playSound(54, 1024, 256, 0);
        playSound(113, 1024, 256, 256);
        playSound(59, 1024, 256, 256);
        playSound(56, 1024, 256, 256);
    });
    frameUntil([] { return registeredSoundCount() == 0; });
    const std::vector<float> out = capture();
    const Span left = sounding(out, 0);
    const Span right = sounding(out, 1);
    const hw::SampleInfo& first = sampleInfos[54];
    const double full = static_cast<double>((first.end - first.start) / first.channels);
    // Cancelled in the chunk it started: only the runner's short fade-out is heard.
    EXPECT_GT(left.length(), 0u);
    EXPECT_LT(static_cast<double>(left.length()), full / 4);
    EXPECT_GT(right.length(), left.length());
}

TEST_F(RealMixer, LoopingEffectOutlastsItsLengthUntilCancelled) {
    openDevice("loop_51_drill_loop_solid");
    const hw::SampleInfo& info = sampleInfos[51];
    const size_t frames = (info.end - info.start) / info.channels;
    SoundInstance inst = 0;
    frame([&] { inst = playSoundRaw(51); });
    // Two and a half times its length.
    waitBuffers(static_cast<uint64_t>(frames * 5 / 2 / velmo::audio::kBufferFrames));
    EXPECT_TRUE(active(inst));
    frame([&] { cancel(inst); });
    frameUntil([&] { return !active(inst); });
    const std::vector<float> out = capture();
    const Span s = sounding(out, 0);
    EXPECT_GT(s.length(), 2 * frames);
}

// RMS of buffer k (1024 frames, both sides) counted from frame `from`;
// negative k counts back from it.
double bufferRms(const std::vector<float>& out, size_t from, long k) {
    const long n = velmo::audio::kBufferFrames;
    const long first = static_cast<long>(from) + k * n;
    double sum = 0;
    long count = 0;
    for (long f = std::max(0L, first); f < first + n && 2 * f + 1 < static_cast<long>(out.size()); ++f, ++count)
        sum += out[2 * f] * out[2 * f] + out[2 * f + 1] * out[2 * f + 1];
    return count ? std::sqrt(sum / static_cast<double>(2 * count)) : 0.0;
}
double meanRms(const std::vector<float>& out, size_t from, long k0, long k1) {
    double sum = 0;
    for (long k = k0; k < k1; ++k) sum += bufferRms(out, from, k);
    return sum / static_cast<double>(k1 - k0);
}

TEST_F(RealMixer, PausedSongFadesOutFallsSilentAndFadesBackIn) {
    const fs::path before = fs::current_path();
    fs::current_path(WENDLE_DIST_DIR);  // the songs' paths are relative to the runner
    musicStyleId = 0;
    openDevice("song_pause_resume", "10");
    lockStep();
    paced([] { playSong(bgmRumblyHub, 5, 256); });
    for (int k = 0; k < 40; ++k) paced();
    paced([] { pauseSong(10); });  // level 0 (and paused) 26 frames later
    for (int k = 0; k < 39; ++k) paced();
    paced([] { resumeSong(10); });  // 14 silent frames after the pause
    for (int k = 0; k < 40; ++k) paced();
    unlockStep();
    const std::vector<float> out = onePerFrame(capture());
    fs::current_path(before);

    // The longest run of silence between the song's two stretches.
    size_t runStart = 0, runLength = 0, start = 0;
    const size_t firstSound = sounding(out, 0).first;
    for (size_t f = firstSound; f < out.size() / 2; ++f) {
        if (out[2 * f] != 0.0f || out[2 * f + 1] != 0.0f) {
            start = f + 1;
        } else if (f + 1 - start > runLength) {
            runStart = start;
            runLength = f + 1 - start;
        }
    }
    const size_t buffer = velmo::audio::kBufferFrames;
    EXPECT_GE(runLength, 13 * buffer);
    EXPECT_LE(runLength, 15 * buffer);
    const size_t runEnd = runStart + runLength;
    ASSERT_LT(runEnd, out.size() / 2);
    // Quiet at the end of the fade-out and at the start of the fade-in.
    EXPECT_LT(meanRms(out, runStart, -4, 0), 0.5 * meanRms(out, runStart, -26, -20));
    EXPECT_LT(meanRms(out, runEnd, 0, 4), 0.5 * meanRms(out, runEnd, 20, 26));
    EXPECT_GT(meanRms(out, runEnd, 20, 26), 0.01);
}

TEST_F(RealMixer, SongSwitchFadesOutForFiftyTwoFramesThenRestartsAtItsOrder) {
    const fs::path before = fs::current_path();
    fs::current_path(WENDLE_DIST_DIR);
    musicStyleId = 0;
    openDevice("song_switch", "10");
    lockStep();
    paced([] { playSong(bgmRumblyHub, 5, 256); });
    for (int k = 0; k < 30; ++k) paced();
    paced([] { playSong(bgmRumblyNoShield, 5, 256); });  // same module, order 0
    for (int k = 0; k < 80; ++k) paced();
    unlockStep();
    const std::vector<float> out = onePerFrame(capture());
    fs::current_path(before);

    // Buffers counted from the song's first sound; the request's frame is
    // buffer 31, the switch (level 0) 52 frames later.
    const size_t first = sounding(out, 0).first / velmo::audio::kBufferFrames * velmo::audio::kBufferFrames;
    const double playing = meanRms(out, first, 10, 30);
    long quietest = 0;
    for (long k = 31; k < 100; ++k)
        if (bufferRms(out, first, k) < bufferRms(out, first, quietest)) quietest = k;
    EXPECT_GE(quietest, 31 + 50);
    EXPECT_LE(quietest, 31 + 53);
    EXPECT_LT(bufferRms(out, first, quietest), 0.1 * playing);
    EXPECT_LT(meanRms(out, first, 31 + 44, 31 + 50), 0.3 * meanRms(out, first, 31, 31 + 6));
    // The new song comes in at full level at once, no fade-in.
    EXPECT_GT(meanRms(out, first, 31 + 54, 31 + 60), 0.5 * playing);
}

}  // namespace
