// The mixer record and its procedures, usable without an audio device: a test
// or benchmark drives fillAudio() directly; the runner hands it to SDL.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

#include "velmo/audio/command.h"
#include "velmo/audio/source.h"

namespace velmo::audio {

inline constexpr int kOutputRate = 44100;
inline constexpr int kChannels = 2;
inline constexpr int kBufferFrames = 1024;
inline constexpr int kChunkFrames = 735;  // 1/60 s at the output rate
// Recordings at other rates are resampled; rates outside these are refused.
inline constexpr unsigned kLowestRecordingRate = 4000;
inline constexpr unsigned kHighestRecordingRate = 192000;
inline constexpr int kModuleRate = 31536;
inline constexpr int kGroups = 8;
inline constexpr int kScratchBytes = 8192;

struct Mixer {
    SDL_AudioSpec spec{};
    std::mutex lock;         // held by the audio callback for its whole run
    std::mutex commandLock;  // guards commands
    std::atomic<int64_t> tick{0};
    std::vector<SourceObj*> sources;  // audio thread, under lock
    std::vector<SourceObj*> retired;  // audio thread appends, main thread empties
    std::deque<MixerCommand> commands;
    std::array<std::atomic<float>, kGroups> groupVolumes{};
    union {
        float f[kScratchBytes / 4];
        int16_t s[kScratchBytes / 2];
    } scratch{};
    std::atomic<const float*> sampleData{nullptr};
    std::vector<MixerCommand> pendingCommands;  // main thread only
    std::vector<SourceObj*> loadingSources;     // main thread: recordings whose load it has not seen end

    SourceObj* live = nullptr;  // main thread: every source not yet freed
    int64_t liveCount = 0;
    std::atomic<uint64_t> callbacks{0};  // audio callbacks run so far

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();
};

// The runner's one mixer, the one the host services and the device use.
Mixer& theMixer();

// Group gains back to 1.0 and the device format filled in (no device is touched).
void resetMixer(Mixer& mixer);
// Drops queued and held commands and releases every source. The audio
// callback must no longer run.
void releaseMixer(Mixer& mixer);
void destroyAllSources(Mixer& mixer);

// Main thread.
int getTick(Mixer& mixer);
void addCommand(Mixer& mixer, MixerCommand command);
void queueCommand(Mixer& mixer, CommandKind kind, SourceObj* source, float value = 0.0f);
void updateMixer(Mixer& mixer);

// Creating and releasing sources (main thread). A created source is known to
// the mixer's live list and has its AddSource queued.
SourceObj* createSampleSource(Mixer& mixer, const hw::SampleInfo* info);
SourceObj* createFileSource(Mixer& mixer, std::string_view path, bool loop);
void doDestroy(SourceObj& source);
void freeSource(Mixer& mixer, SourceObj* source);
// Logs, on the main thread, the loads that have failed since the last call.
void reportFinishedLoads(Mixer& mixer);

// Audio thread.
void fillAudio(Mixer& mixer, float* stream, int lengthBytes);
void handleCommand(Mixer& mixer, const MixerCommand& command);
void mixInto(SourceObj& source, float* out, int64_t frames, Mixer& mixer);

// Saturating float-to-integer truncation for values that come from the game.
int32_t truncToInt32(float value);
int64_t truncToInt64(double value);

}  // namespace velmo::audio
