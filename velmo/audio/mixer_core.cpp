// The command queue, the per-step housekeeping and the audio callback's body.
#include "velmo/audio/mixer_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace velmo::audio {

namespace {

// Moves every destroyed source from `sources` to `retired`, mixing the others
// into the chunk when `out` is given.
void sourcePass(Mixer& mixer, float* out, int64_t frames) {
    // The last entry takes the place of a removed one and i stays put, so that the entry moved in
    // is looked at next. Removal shifts nothing, but the list does not keep its order.
    size_t i = 0;
    while (i < mixer.sources.size()) {
        SourceObj* source = mixer.sources[i];
        if (source->destroyed) {
            mixer.sources[i] = mixer.sources.back();
            mixer.sources.pop_back();
            mixer.retired.push_back(source);
            continue;
        }
        if (out != nullptr && source->playing) mixInto(*source, out, frames, mixer);
        ++i;
    }
}

void applyDueCommands(Mixer& mixer, int chunk) {
    std::lock_guard guard(mixer.commandLock);
    // Commands are taken in queue order, and the walk stops at the first whose tick lies past this
    // chunk, even if one behind it is due. commandLock stays held while handleCommand runs, so
    // handleCommand must not take it.
    while (!mixer.commands.empty() && mixer.commands.front().tick <= chunk) {
        const MixerCommand command = mixer.commands.front();
        mixer.commands.pop_front();
        handleCommand(mixer, command);
    }
}

}  // namespace

Mixer::Mixer() {
    sources.reserve(64);
    retired.reserve(64);
    resetMixer(*this);
}

Mixer::~Mixer() { releaseMixer(*this); }

Mixer& theMixer() {
    // Never destroyed: the audio device may outlive static destruction.
    static Mixer* const mixer = new Mixer();
    return *mixer;
}

void resetMixer(Mixer& mixer) {
    for (auto& volume : mixer.groupVolumes) volume.store(1.0f);
    mixer.spec = SDL_AudioSpec{};
    mixer.spec.freq = kOutputRate;
    mixer.spec.format = AUDIO_F32LSB;
    mixer.spec.channels = kChannels;
    mixer.spec.silence = 0;
    mixer.spec.samples = kBufferFrames;
    mixer.spec.userdata = &mixer;
}

void releaseMixer(Mixer& mixer) {
    std::lock_guard guard(mixer.lock);
    {
        // Commands hold bare source pointers, so both queues are emptied before the sources are
        // freed. lock is taken before commandLock, as in fillAudio; the reverse order could
        // deadlock.
        std::lock_guard commandGuard(mixer.commandLock);
        mixer.commands.clear();
    }
    mixer.pendingCommands.clear();
    destroyAllSources(mixer);
    mixer.tick.store(0);
}

void destroyAllSources(Mixer& mixer) {
    // Every source not yet freed: those in the list, retired ones, and those
    // whose AddSource was still queued or held back.
    while (mixer.live != nullptr) {
        SourceObj* source = mixer.live;
        doDestroy(*source);  // waits for a load still running
        freeSource(mixer, source);
    }
    mixer.sources.clear();
    mixer.retired.clear();
}

// Counts the steps since the last callback. From 256 on it returns -1, which queueCommand's cast
// to uint8_t turns into 255: a late command gets the highest tick instead of wrapping round to an
// early one.
int getTick(Mixer& mixer) {
    const int64_t tick = mixer.tick.load();
    return tick < 256 ? static_cast<int>(tick) : -1;
}

void addCommand(Mixer& mixer, MixerCommand command) {
    SourceObj* source = command.source;
    // A command waits while its recording loads, and behind the commands of
    // the same source that already wait, so that their order holds.
    if (source->loading.load() || source->heldCommands > 0) {
        ++source->heldCommands;
        mixer.pendingCommands.push_back(command);
        return;
    }
    std::lock_guard guard(mixer.commandLock);
    mixer.commands.push_back(command);
}

void queueCommand(Mixer& mixer, CommandKind kind, SourceObj* source, float value) {
    const int tick = getTick(mixer);
    addCommand(mixer, MixerCommand{kind, static_cast<uint8_t>(tick), value, source});
}

void updateMixer(Mixer& mixer) {
    mixer.tick.fetch_add(1);
    reportFinishedLoads(mixer);

    std::vector<MixerCommand> released;
    std::vector<MixerCommand> stayed;
    for (MixerCommand command : mixer.pendingCommands) {
        if (command.source->loading.load()) {
            stayed.push_back(command);
        } else {
            // Tick 0 makes the command due at a callback's first chunk, once those ahead of it in
            // the queue are gone.
            command.tick = 0;
            --command.source->heldCommands;
            released.push_back(command);
        }
    }
    if (!released.empty()) {
        std::lock_guard guard(mixer.commandLock);
        mixer.commands.insert(mixer.commands.end(), released.begin(), released.end());
    }
    mixer.pendingCommands = std::move(stayed);

    std::vector<SourceObj*> retired;
    {
        // Only the swap happens under lock: doDestroy may sleep until a load ends, and the audio
        // callback would have to wait with it.
        std::lock_guard guard(mixer.lock);
        retired.swap(mixer.retired);
    }
    for (SourceObj* source : retired) {
        doDestroy(*source);
        freeSource(mixer, source);
    }
}

void fillAudio(Mixer& mixer, float* stream, int lengthBytes) {
    const int channels = mixer.spec.channels > 0 ? mixer.spec.channels : kChannels;
    // 8192 bytes of stereo are 1024 frames, mixed as one chunk of 735 and one of 289; tick 0 is
    // due before the first, tick 1 before the second.
    const int64_t frames = (lengthBytes / 4) / channels;
    if (lengthBytes > 0) std::memset(stream, 0, static_cast<size_t>(lengthBytes));

    std::lock_guard guard(mixer.lock);
    int64_t framesDone = 0;
    int chunk = 0;
    while (framesDone < frames) {
        const int64_t n = std::min<int64_t>(frames - framesDone, kChunkFrames);
        applyDueCommands(mixer, chunk);
        ++chunk;
        sourcePass(mixer, stream + 2 * framesDone, n);
        framesDone += n;
    }
    {
        // Commands with ticks past the last chunk are applied now, because the tick count starts
        // again at 0 for the next buffer.
        std::lock_guard commandGuard(mixer.commandLock);
        while (!mixer.commands.empty()) {
            const MixerCommand command = mixer.commands.front();
            mixer.commands.pop_front();
            handleCommand(mixer, command);
        }
        mixer.tick.store(0);
    }
    // Mixes nothing; it retires the sources destroyed by the commands just drained, for
    // updateMixer to free.
    sourcePass(mixer, nullptr, 0);
    mixer.callbacks.fetch_add(1);
}

// Casting NaN or an out-of-range float to an integer is undefined, so those cases are caught
// first. The upper bound rounds to 2147483648 as a float; the largest float below it, 2147483520,
// still fits.
int32_t truncToInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int64_t truncToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace velmo::audio
