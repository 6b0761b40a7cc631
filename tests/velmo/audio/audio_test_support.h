// Helpers shared by the audio tests: sound-effect records, driving the mixer
// without a device, and reference decoding of the recordings.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "velmo/audio/mixer_core.h"

namespace audiotest {

using namespace velmo::audio;

inline hw::SampleInfo effectInfo(uint32_t start, uint32_t frames, uint16_t channels = 1, uint32_t sampleRate = 44100) {
    hw::SampleInfo info{};
    info.start = start;
    info.end = start + frames * channels;
    info.channels = channels;
    info.sampleRate = sampleRate;
    return info;
}

inline hw::SampleInfo loopingInfo(uint32_t start, uint32_t frames, uint32_t loopStart, uint32_t loopEnd) {
    hw::SampleInfo info = effectInfo(start, frames);
    info.loopMode = 1;
    info.loopStart = loopStart;
    info.loopEnd = loopEnd;
    return info;
}

// Runs the audio callback over `frames` output frames in buffers of `buffer`
// frames and returns the interleaved output.
inline std::vector<float> render(Mixer& mixer, int frames, int buffer = kBufferFrames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    for (int done = 0; done < frames; done += buffer) {
        const int n = std::min(buffer, frames - done);
        fillAudio(mixer, out.data() + 2 * done, n * 2 * 4);
    }
    return out;
}

inline float leftAt(const std::vector<float>& out, size_t frame) { return out[2 * frame]; }
inline float rightAt(const std::vector<float>& out, size_t frame) { return out[2 * frame + 1]; }

// Float32 fade gains of a soft cancel: 1 - 0.002, 1 - 0.004, ... while above 0.
inline std::vector<float> fadeGains() {
    std::vector<float> gains;
    float fade = 1.0f;
    while (true) {
        fade -= 0.002f;
        if (!(fade > 0.0f)) break;
        gains.push_back(fade);
    }
    return gains;
}

// The recording's whole stream decoded in one go (interleaved stereo).
std::vector<float> decodeRecording(const std::string& path);

inline std::string fixture(const std::string& name) {
#ifdef AUDIO_FIXTURES
    return std::string(AUDIO_FIXTURES) + "/" + name;
#else
    return name;
#endif
}

// A recording's value as the mixer adds it: (value × gain) in float32, then
// × 0.73 in double precision.
inline float recordingOut(float value, float gain) {
    return static_cast<float>(static_cast<double>(value * gain) * 0.73);
}

}  // namespace audiotest
