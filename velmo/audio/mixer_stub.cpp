// Silent placeholder until the mixer lands: every source is done at once.
#include "velmo/audio/mixer.h"

namespace velmo::audio {
void openMixer() {}
void closeMixer() {}
void updateMixer() {}
}  // namespace velmo::audio

namespace {
// Its address serves as the handle of every source: it is not null, and it stays valid for the
// whole run. The value is never used.
int gDummySource;
}

extern "C" {
void velmoSetSampleData(const float*) {}
hw::SourceHandle velmoCreateSourceFromSample(const hw::SampleInfo*) { return &gDummySource; }
hw::SourceHandle velmoCreateSourceFromFile(const char*, bool) { return &gDummySource; }
void velmoDestroySource(hw::SourceHandle) {}
// True from the start, so that a caller polling for the end of a sound does not wait on playback
// that never advances.
bool velmoSourceDone(hw::SourceHandle) { return true; }
void velmoPlaySource(hw::SourceHandle) {}
void velmoPauseSource(hw::SourceHandle) {}
void velmoCancelSource(hw::SourceHandle) {}
void velmoSetSourceRate(hw::SourceHandle, float) {}
void velmoSetSourceVolume(hw::SourceHandle, float) {}
void velmoSetSourcePanning(hw::SourceHandle, float) {}
void velmoSetSourcePosition(hw::SourceHandle, int32_t) {}
// Stays 0 whatever position was set, since nothing is stored.
int32_t velmoGetSourcePosition(hw::SourceHandle) { return 0; }
void velmoSetSourceTime(hw::SourceHandle, float) {}
float velmoGetSourceTime(hw::SourceHandle) { return 0.0f; }
void velmoSetSourceGroup(hw::SourceHandle, int32_t) {}
void velmoSetAudioGroupVolume(int32_t, float) {}
}
