// The game's sound effects played by number from a probe module that the
// harness loads through the runner's own loader, mixed by the runner's mixer
// on SDL's disk driver: each effect sounds on its own, for its own length.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "drune/audio/samples.h"
#include "sfx_probe.h"
#include "tests/harness/harness.h"
#include "velmo/audio/mixer.h"
#include "velmo/audio/mixer_core.h"

namespace {

namespace fs = std::filesystem;

TEST(SfxProbe, EffectsPlayedByNumberSoundOneAfterAnother) {
    const fs::path dir = fs::path(WENDLE_BINARY_DIR) / "sfx_capture";
    fs::create_directories(dir);
    const std::string path = (dir / "probe.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    velmo::audio::openMixer();
    std::vector<float> out;
    // The audio buffer each frame's commands went to: on a loaded machine the
    // device can run an extra buffer before this thread takes the lock again,
    // so the spacing is measured in the buffers that really ran.
    std::vector<uint64_t> bufferOfFrame(sfxprobe::kCount * sfxprobe::kFramesApart + 1, 0);
    {
        harness::Session session(SFX_PROBE_PATH);
        // One frame per audio buffer: the device waits while a frame runs.
        SDL_LockAudio();
        session.run(sfxprobe::kCount * sfxprobe::kFramesApart, {}, [&bufferOfFrame](int frame) {
            velmo::audio::updateMixer();
            if (frame >= 0 && static_cast<size_t>(frame) < bufferOfFrame.size())
                bufferOfFrame[static_cast<size_t>(frame)] = velmo::audio::theMixer().callbacks.load();
            const uint64_t target = velmo::audio::theMixer().callbacks.load() + 1;
            SDL_UnlockAudio();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (velmo::audio::theMixer().callbacks.load() < target && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            SDL_LockAudio();
        });
        SDL_UnlockAudio();
        velmo::audio::closeMixer();  // before the module and its samples go
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        out.resize(static_cast<size_t>(in.tellg()) / sizeof(float));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
    }
    fs::remove(path);

    // Sounding stretches (left side) separated by at least 1000 silent frames.
    struct Stretch {
        size_t first, end;
    };
    std::vector<Stretch> stretches;
    size_t quiet = 0;
    for (size_t f = 0; f < out.size() / 2; ++f) {
        if (std::fabs(out[2 * f]) > 1e-4f) {
            if (stretches.empty() || quiet >= 1000) stretches.push_back({f, f + 1});
            stretches.back().end = f + 1;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    ASSERT_EQ(stretches.size(), static_cast<size_t>(sfxprobe::kCount));
    for (int k = 0; k < sfxprobe::kCount; ++k) {
        const hw::SampleInfo& info = drune::audio::sampleInfos[sfxprobe::kEffects[k]];
        const double expected =
            static_cast<double>((info.end - info.start) / info.channels) * 44100.0 / info.sampleRate;
        const double length = static_cast<double>(stretches[k].end - stretches[k].first);
        EXPECT_GT(length, 0.85 * expected) << "effect " << sfxprobe::kEffects[k];
        EXPECT_LE(length, expected + 1.0) << "effect " << sfxprobe::kEffects[k];
        // Each starts as many buffers after the last one's start as ran in
        // the 30 frames between them (one per frame on an idle machine).
        if (k > 0) {
            const double apart = static_cast<double>(stretches[k].first - stretches[k - 1].first);
            const auto frame = static_cast<size_t>(k * sfxprobe::kFramesApart);
            const double buffers = static_cast<double>(bufferOfFrame[frame] -
                                                       bufferOfFrame[frame - sfxprobe::kFramesApart]);
            EXPECT_NEAR(apart, buffers * velmo::audio::kBufferFrames, 2.0 * velmo::audio::kBufferFrames);
        }
    }
}

}  // namespace
