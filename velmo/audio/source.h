// One audio source: a sound effect from the game's sample blob, an Ogg
// recording or a tracker module. The game holds only its address.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <xmp.h>

#include "abi/velmo_abi.h"

struct stb_vorbis;

namespace velmo::audio {

enum class SourceKind : uint8_t { Wav = 0, Ogg = 1, Mod = 2 };

struct SourceObj {
    // Common fields. After the source is queued the audio thread alone writes
    // the plain ones; the atomics are the ones other threads read or write.
    uint8_t loop = 0;
    uint8_t playing = 1;
    std::atomic<uint8_t> done{0};
    uint8_t destroyed = 0;
    float rate = 1.0f;
    float volume = 1.0f;
    float pan = 0.5f;
    int32_t group = 0;
    std::atomic<int32_t> position{0};
    std::atomic<float> time{0.0f};
    std::atomic<uint8_t> fading{0};
    float fade = 1.0f;
    std::atomic<uint8_t> loading{0};  // Ogg: set while the loading thread runs
    SourceKind kind = SourceKind::Wav;

    // Wav
    float samplePos = 0.0f;
    const hw::SampleInfo* sample = nullptr;

    // Ogg. The loading thread fills decoder and loop points, then clears loading.
    std::string vorbisPath;
    std::string loadReport;        // why the load failed, or that the file is cut short; logged by the main thread
    stb_vorbis* vorbis = nullptr;  // null after a failed load: the source is done
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    int64_t vorbisSamplePos = 0;
    // A recording that is not stereo at the output rate is converted as it
    // plays: mono goes to both sides at the source's pan, other rates are
    // resampled (linear interpolation). The buffer is sized by the loading
    // thread, so the audio thread never allocates.
    int32_t streamRate = 0;
    int32_t streamChannels = 0;
    std::vector<float> converted;  // decoded stream frames of one chunk, with the one before them
    float lastFrame[2] = {0.0f, 0.0f};
    double framePhase = 0.0;       // position between lastFrame and the next stream frame
    bool primed = false;           // lastFrame holds the frame at the stream position

    // Mod
    xmp_context ctx = nullptr;  // null when the module could not be loaded

    // Main thread only: the mixer's list of every source not yet freed, and
    // the number of this source's commands still held back.
    SourceObj* prevLive = nullptr;
    SourceObj* nextLive = nullptr;
    int32_t heldCommands = 0;
};

// Frames of a sound effect: (end - start) / channels.
inline int64_t effectFrames(const hw::SampleInfo& info) {
    if (info.channels == 0) return 0;
    return (static_cast<int64_t>(info.end) - static_cast<int64_t>(info.start)) / info.channels;
}

// A looping effect's loop holds at least one frame and lies within the
// effect; any other loop would read outside it.
inline bool effectLoopFits(const hw::SampleInfo& info) {
    return info.loopEnd > info.loopStart && info.loopEnd <= effectFrames(info);
}

// Ends a source for good: it stops sounding and reports done.
inline void endSource(SourceObj& source) {
    source.playing = 0;
    source.done.store(1);
}

}  // namespace velmo::audio
