// The host audio services: they create sources and queue commands; the audio
// thread applies them between 1/60 s chunks.
#include <string>

#include "velmo/audio/mixer.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/fatal.h"

namespace audio = velmo::audio;

namespace {

// A null handle fails the check here, on the calling thread, before a command carrying it could
// reach handleCommand, which dereferences the source unconditionally.
audio::SourceObj* obj(hw::SourceHandle handle) {
    velmo::check(handle != nullptr, "source != nil");
    return static_cast<audio::SourceObj*>(handle);
}

// Nothing changes until the audio thread applies the command, so a getter called straight after a
// setter can still return the old value. Commands without an argument carry 0.
void queue(audio::CommandKind kind, hw::SourceHandle handle, float value = 0.0f) {
    audio::queueCommand(audio::theMixer(), kind, obj(handle), value);
}

// Reports a bad group to the caller; handleCommand would silently ignore it, and
// velmoSetAudioGroupVolume uses it directly as an array index.
void checkGroup(int32_t group) {
    if (group < 0 || group >= audio::kGroups) {
        velmo::failCheck("index " + std::to_string(group) + " not in 0 .. 7");
    }
}

}  // namespace

extern "C" {

// Only the pointer is kept, and mixEffect reads through it for each chunk, so the blob must
// outlive the effects playing from it. With null, an effect ends at its next mix.
void velmoSetSampleData(const float* blob) { audio::theMixer().sampleData.store(blob); }

hw::SourceHandle velmoCreateSourceFromSample(const hw::SampleInfo* info) {
    return audio::createSampleSource(audio::theMixer(), info);
}

hw::SourceHandle velmoCreateSourceFromFile(const char* path, bool loop) {
    velmo::check(path != nullptr, "path != nil");
    return audio::createFileSource(audio::theMixer(), path, loop);
}

void velmoDestroySource(hw::SourceHandle source) { queue(audio::CommandKind::DestroySource, source); }

bool velmoSourceDone(hw::SourceHandle source) { return obj(source)->done.load() != 0; }

void velmoPlaySource(hw::SourceHandle source) { queue(audio::CommandKind::PlaySource, source); }

void velmoPauseSource(hw::SourceHandle source) { queue(audio::CommandKind::PauseSource, source); }

// An effect fades out by 0.002 per output frame; a recording or module ends as soon as the command
// is applied.
void velmoCancelSource(hw::SourceHandle source) { queue(audio::CommandKind::SoftCancelSource, source); }

void velmoSetSourceRate(hw::SourceHandle source, float rate) { queue(audio::CommandKind::SetSourceRate, source, rate); }

void velmoSetSourceVolume(hw::SourceHandle source, float volume) {
    queue(audio::CommandKind::SetSourceVolume, source, volume);
}

void velmoSetSourcePanning(hw::SourceHandle source, float pan) {
    queue(audio::CommandKind::SetSourcePanning, source, pan);
}

void velmoSetSourcePosition(hw::SourceHandle source, int32_t position) {
    // Only a module uses the number: effects and recordings return to their start whatever it is.
    queue(audio::CommandKind::SetSourcePosition, source, static_cast<float>(position));
}

int32_t velmoGetSourcePosition(hw::SourceHandle source) { return obj(source)->position.load(); }

void velmoSetSourceTime(hw::SourceHandle source, float seconds) {
    queue(audio::CommandKind::SetSourceTime, source, seconds);
}

float velmoGetSourceTime(hw::SourceHandle source) { return obj(source)->time.load(); }

void velmoSetSourceGroup(hw::SourceHandle source, int32_t group) {
    checkGroup(group);
    queue(audio::CommandKind::SetSourceGroup, source, static_cast<float>(group));
}

void velmoSetAudioGroupVolume(int32_t group, float volume) {
    checkGroup(group);
    // This bypasses the queue: mixInto loads the group volume whenever it mixes a source, so the
    // change also reaches sources already playing.
    audio::theMixer().groupVolumes[static_cast<size_t>(group)].store(volume);
}

}  // extern "C"
