// What each command does to its source when the audio thread applies it.
#include <cmath>
#include <cstdint>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "velmo/audio/mixer_core.h"

namespace velmo::audio {

namespace {

void play(SourceObj& source) {
    source.playing = 1;
    if (source.kind != SourceKind::Mod) return;
    // A module starts anew from its first order. A module that cannot be
    // played ends, as it would when its player was never started.
    const bool started = source.ctx != nullptr && xmp_start_player(source.ctx, kModuleRate, 0) == 0 &&
                         xmp_set_player(source.ctx, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST) == 0 &&
                         xmp_set_player(source.ctx, XMP_PLAYER_AMP, 2) == 0;
    if (!started) endSource(source);
}

void softCancel(SourceObj& source) {
    if (source.kind == SourceKind::Wav) {
        source.fading.store(1);
    } else {
        endSource(source);
    }
}

// Rate of a sound effect: effects at low sample rates go through the
// handheld's fixed-point step.
float effectRate(float value, uint32_t sampleRate) {
    if (sampleRate > 32000) return value;
    const float scaled = 1024.0f * value;
    const uint64_t c = static_cast<uint64_t>(scaled);
    const uint64_t q = (static_cast<uint64_t>(sampleRate) * 128 + 985) / 1971;
    const uint64_t d = (q * c) >> 8;
    if (d == 0) return value;
    return static_cast<float>(4 * c) / static_cast<float>(d) * value;
}

void setRate(SourceObj& source, float value) {
    switch (source.kind) {
        case SourceKind::Wav:
            source.rate = effectRate(value, source.sample->sampleRate);
            break;
        case SourceKind::Ogg:
            break;  // recordings always play at their own speed
        case SourceKind::Mod:
            source.rate = value;
            if (source.ctx != nullptr) xmp_set_tempo_factor(source.ctx, 1.0 / static_cast<double>(value));
            break;
    }
}

void setPosition(SourceObj& source, float value) {
    switch (source.kind) {
        case SourceKind::Wav:
            source.samplePos = 0.0f;
            break;
        case SourceKind::Ogg:
            source.vorbisSamplePos = 0;
            source.primed = false;
            if (source.vorbis != nullptr) stb_vorbis_seek(source.vorbis, 0);
            break;
        case SourceKind::Mod:
            if (source.ctx != nullptr) xmp_set_position(source.ctx, truncToInt32(value));
            break;
    }
}

void setTime(SourceObj& source, float value) {
    switch (source.kind) {
        case SourceKind::Wav: {
            // Kept inside the effect: a negative or huge time must not send
            // the read position outside the blob.
            const float frames = static_cast<float>(effectFrames(*source.sample));
            const float pos = static_cast<float>(kOutputRate) * value;
            source.samplePos = pos > 0.0f ? (pos < frames ? pos : frames) : 0.0f;
            break;
        }
        case SourceKind::Ogg: {
            if (source.vorbis == nullptr) break;
            const stb_vorbis_info info = stb_vorbis_get_info(source.vorbis);
            int64_t p = truncToInt64(static_cast<float>(info.sample_rate) * value);
            if (p < 0) p = 0;
            if (p > source.loopEnd) p = source.loopEnd;
            source.vorbisSamplePos = p;
            source.primed = false;
            stb_vorbis_seek(source.vorbis, static_cast<unsigned>(p));
            break;
        }
        case SourceKind::Mod:
            if (source.ctx != nullptr) xmp_seek_time(source.ctx, truncToInt32(value * 1000.0f));
            break;
    }
}

}  // namespace

void handleCommand(Mixer& mixer, const MixerCommand& command) {
    SourceObj& source = *command.source;
    switch (command.kind) {
        case CommandKind::AddSource:
            mixer.sources.push_back(&source);
            break;
        case CommandKind::PlaySource:
            play(source);
            break;
        case CommandKind::PauseSource:
            source.playing = 0;
            break;
        case CommandKind::CancelSource:
            endSource(source);
            break;
        case CommandKind::SoftCancelSource:
            softCancel(source);
            break;
        case CommandKind::DestroySource:
            if (!source.done.load()) endSource(source);
            source.destroyed = 1;
            break;
        case CommandKind::SetSourceRate:
            // Zero, negative or non-finite rates would run effects backwards
            // out of their data or stall a module; they are ignored.
            if (std::isfinite(command.value) && command.value > 0.0f) setRate(source, command.value);
            break;
        case CommandKind::SetSourceVolume:
            source.volume = command.value;
            break;
        case CommandKind::SetSourcePanning:
            source.pan = command.value;
            break;
        case CommandKind::SetSourcePosition:
            setPosition(source, command.value);
            break;
        case CommandKind::SetSourceTime:
            setTime(source, command.value);
            break;
        case CommandKind::SetSourceGroup: {
            const int32_t group = truncToInt32(command.value);
            if (group >= 0 && group < kGroups) source.group = group;
            break;
        }
    }
}

}  // namespace velmo::audio
