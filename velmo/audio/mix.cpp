// Adds one source into one chunk of the output (float stereo, interleaved).
#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "velmo/audio/mixer_core.h"

namespace velmo::audio {

namespace {

constexpr double kRecordingGain = 0.73;
constexpr double kModuleGain = 0.76;
constexpr float kFadeStep = 0.002f;

struct EffectReader {
    const float* data;
    int channels;
    float left;
    float right;

    void add(float* frame, int64_t k, float fade) const {
        if (channels == 1) {
            const float s = data[k];
            frame[0] += s * left * fade;
            frame[1] += s * right * fade;
        } else {
            frame[0] += data[2 * k] * left * fade;
            frame[1] += data[2 * k + 1] * right * fade;
        }
    }
};

// One step of a soft cancel's fade. False when the fade has run out: the
// source stops and nothing more of the chunk is mixed.
bool fadeStep(SourceObj& source, bool fading) {
    if (!fading) return true;
    source.fade -= kFadeStep;
    if (source.fade > 0.0f) return true;
    endSource(source);
    return false;
}

void mixEffect(SourceObj& source, float* out, int64_t frames, float gain, bool fading, Mixer& mixer) {
    const hw::SampleInfo& info = *source.sample;
    const float* blob = mixer.sampleData.load(std::memory_order_relaxed);
    if (blob == nullptr) {
        endSource(source);
        return;
    }
    const EffectReader reader{blob + info.start, info.channels, (1.0f - source.pan) * gain, source.pan * gain};
    const float step = static_cast<float>(info.sampleRate) / static_cast<float>(kOutputRate) * source.rate;
    float pos = source.samplePos;

    if (source.loop) {
        if (!effectLoopFits(info)) {
            endSource(source);  // a refused loop: nothing to read safely
            return;
        }
        const float loopStart = static_cast<float>(info.loopStart);
        const float loopEnd = static_cast<float>(info.loopEnd);
        const float length = loopEnd - loopStart;
        // Wraps back into the loop, however far past its end the position is
        // (a step longer than the loop, or a time set beyond it).
        auto wrap = [&](float p) {
            if (p < loopEnd) return p;
            p -= length;
            if (p >= loopEnd) p = loopStart + std::fmod(p - loopStart, length);
            return p < loopEnd ? p : loopStart;
        };
        pos = wrap(pos);
        for (int64_t i = 0; i < frames; ++i) {
            if (!fadeStep(source, fading)) break;
            reader.add(out + 2 * i, static_cast<int64_t>(pos), fading ? source.fade : 1.0f);
            pos = wrap(pos + step);
        }
    } else {
        const int64_t n = effectFrames(info);
        const int64_t remaining = n - static_cast<int64_t>(pos);
        int64_t toMix = frames;
        if (remaining < frames) {
            endSource(source);
            toMix = std::max<int64_t>(remaining, 0);
        }
        for (int64_t i = 0; i < toMix; ++i) {
            if (!fadeStep(source, fading)) break;
            const int64_t k = std::min(static_cast<int64_t>(pos), n - 1);
            reader.add(out + 2 * i, k, fading ? source.fade : 1.0f);
            pos += step;
        }
    }
    source.samplePos = pos;
    source.time.store(pos / static_cast<float>(info.sampleRate));
}

int decode(SourceObj& source, float* into, int64_t frames) {
    if (frames <= 0) return 0;
    return stb_vorbis_get_samples_float_interleaved(source.vorbis, 2, into, static_cast<int>(2 * frames));
}

// Reads up to `frames` stream frames (two values each; a mono stream leaves
// the right one 0) into `into`, going round the loop. Fewer come back only
// when a recording that does not loop has ended; it is then ended.
int64_t readStream(SourceObj& source, float* into, int64_t frames) {
    int64_t filled = 0;
    while (filled < frames) {
        int64_t want = frames - filled;
        const bool reachesLoopEnd = source.loop && source.vorbisSamplePos + want >= source.loopEnd;
        if (reachesLoopEnd) want = source.loopEnd - source.vorbisSamplePos;
        const int got = decode(source, into + 2 * filled, want);
        filled += got;
        source.vorbisSamplePos += got;
        const bool streamEnded = got < want;
        if (!reachesLoopEnd && !streamEnded) continue;
        if (!source.loop) {
            endSource(source);
            break;
        }
        // Back to the loop start, within this chunk; a loop shorter than a
        // chunk goes round as often as it fits.
        stb_vorbis_seek(source.vorbis, static_cast<unsigned>(source.loopStart));
        source.vorbisSamplePos = source.loopStart;
        if (streamEnded && got == 0) break;  // the stream gives nothing more for now
    }
    return filled;
}

float recordingValue(float value, float gain) {
    return static_cast<float>(static_cast<double>(value * gain) * kRecordingGain);
}

// A stereo recording at the output rate: decoded frames go out one for one.
void mixRecordingAsIs(SourceObj& source, float* out, int64_t frames, float gain, Mixer& mixer) {
    float* scratch = mixer.scratch.f;
    const int64_t filled = readStream(source, scratch, frames);
    // Only frames actually decoded are added.
    for (int64_t j = 0; j < 2 * filled; ++j) out[j] += recordingValue(scratch[j], gain);
}

// Any other recording: stream frames are interpolated at the stream's rate
// and a mono stream goes to both sides, at full level in the centre and
// towards one side as the pan moves.
void mixRecordingConverted(SourceObj& source, float* out, int64_t frames, float gain) {
    float* buffer = source.converted.data();
    if (!source.primed) {
        if (readStream(source, source.lastFrame, 1) == 0) {
            endSource(source);
            return;
        }
        source.primed = true;
        source.framePhase = 0.0;
    }
    const double step = static_cast<double>(source.streamRate) / kOutputRate;
    const double reach = source.framePhase + static_cast<double>(frames) * step;
    // Frames needed to interpolate the last output frame, and to stand on
    // the frame after the chunk; the buffer holds them after lastFrame.
    const auto needed = std::max(static_cast<int64_t>(source.framePhase + static_cast<double>(frames - 1) * step) + 1,
                                 static_cast<int64_t>(reach));
    const int64_t room = static_cast<int64_t>(source.converted.size() / 2) - 1;
    buffer[0] = source.lastFrame[0];
    buffer[1] = source.lastFrame[1];
    const int64_t available = 1 + readStream(source, buffer + 2, std::min(needed, room));

    float left = gain, right = gain;
    if (source.streamChannels == 1) {
        const float pan = std::clamp(source.pan, 0.0f, 1.0f);
        left = gain * std::min(1.0f, 2.0f * (1.0f - pan));
        right = gain * std::min(1.0f, 2.0f * pan);
    }
    for (int64_t i = 0; i < frames; ++i) {
        const double p = source.framePhase + static_cast<double>(i) * step;
        const auto k = static_cast<int64_t>(p);
        if (k + 1 >= available) break;  // the stream has ended
        const auto t = static_cast<float>(p - static_cast<double>(k));
        const float* a = buffer + 2 * k;
        const float l = a[0] + (a[2] - a[0]) * t;
        const float r = source.streamChannels == 1 ? l : a[1] + (a[3] - a[1]) * t;
        out[2 * i] += recordingValue(l, left);
        out[2 * i + 1] += recordingValue(r, right);
    }
    const auto consumed = static_cast<int64_t>(reach);
    if (consumed < available) {
        source.lastFrame[0] = buffer[2 * consumed];
        source.lastFrame[1] = buffer[2 * consumed + 1];
    }
    source.framePhase = reach - static_cast<double>(consumed);
}

void mixRecording(SourceObj& source, float* out, int64_t frames, float gain, Mixer& mixer) {
    if (source.loading.load()) return;
    if (source.vorbis == nullptr) {  // its load failed
        endSource(source);
        return;
    }
    if (source.converted.empty())
        mixRecordingAsIs(source, out, frames, gain, mixer);
    else
        mixRecordingConverted(source, out, frames, gain);
    const int32_t rate = source.streamRate > 0 ? source.streamRate : kOutputRate;
    source.time.store(static_cast<float>(source.vorbisSamplePos) / static_cast<float>(rate));
}

void mixModule(SourceObj& source, float* out, int64_t frames, float gain, Mixer& mixer) {
    if (source.ctx == nullptr) {  // its file could not be loaded
        endSource(source);
        return;
    }
    int16_t* scratch = mixer.scratch.s;
    const float ratio = static_cast<float>(kModuleRate) / static_cast<float>(kOutputRate);
    std::memset(scratch, 0, static_cast<size_t>(4 * frames));
    const auto rendered = static_cast<int64_t>(static_cast<float>(frames) * ratio);
    if (xmp_play_buffer(source.ctx, scratch, static_cast<int>(4 * rendered), source.loop ? 0 : 1) < 0) {
        endSource(source);
    }

    for (int64_t i = 0; i < frames; ++i) {
        const auto j = static_cast<int64_t>(static_cast<float>(i) * ratio);
        out[2 * i] += static_cast<float>(static_cast<double>(scratch[2 * j]) / 32767.0 * static_cast<double>(gain) * kModuleGain);
        out[2 * i + 1] += static_cast<float>(static_cast<double>(scratch[2 * j + 1]) / 32767.0 * static_cast<double>(gain) * kModuleGain);
    }

    xmp_frame_info frameInfo{};
    xmp_get_frame_info(source.ctx, &frameInfo);
    source.position.store(frameInfo.pos);
    source.time.store(static_cast<float>(frameInfo.time / 1000.0));
}

}  // namespace

void mixInto(SourceObj& source, float* out, int64_t frames, Mixer& mixer) {
    frames = std::clamp<int64_t>(frames, 0, kChunkFrames);
    const int32_t group = std::clamp(source.group, 0, kGroups - 1);
    const float gain = mixer.groupVolumes[static_cast<size_t>(group)].load() * source.volume;
    const bool fading = source.fading.load() != 0;
    switch (source.kind) {
        case SourceKind::Wav:
            mixEffect(source, out, frames, gain, fading, mixer);
            break;
        case SourceKind::Ogg:
            mixRecording(source, out, frames, gain, mixer);
            break;
        case SourceKind::Mod:
            mixModule(source, out, frames, gain, mixer);
            break;
    }
}

}  // namespace velmo::audio
