// The runner's audio: sources, the command queue to the audio thread, mixing.
#pragma once

#include <string>

#include "abi/velmo_abi.h"

namespace velmo::audio {

void openMixer();    // opens the audio device and starts the audio thread
void closeMixer();   // stops it and releases every source; safe to call twice
void updateMixer();  // per-step housekeeping right after korriAppUpdate

// Restarts SDL's audio on its dummy driver, which takes the mixed sound and
// plays it nowhere, for a machine without a working audio device; logs once,
// with the reason, that the game goes on without sound. False when even that
// driver does not start.
bool useSilentAudio(const std::string& why);

}  // namespace velmo::audio

// Host audio services (table slots 3..19).
extern "C" {
void velmoSetSampleData(const float* blob);
hw::SourceHandle velmoCreateSourceFromSample(const hw::SampleInfo* info);
hw::SourceHandle velmoCreateSourceFromFile(const char* path, bool loop);
void velmoDestroySource(hw::SourceHandle source);
bool velmoSourceDone(hw::SourceHandle source);
void velmoPlaySource(hw::SourceHandle source);
void velmoPauseSource(hw::SourceHandle source);
void velmoCancelSource(hw::SourceHandle source);
void velmoSetSourceRate(hw::SourceHandle source, float rate);
void velmoSetSourceVolume(hw::SourceHandle source, float volume);
void velmoSetSourcePanning(hw::SourceHandle source, float pan);
void velmoSetSourcePosition(hw::SourceHandle source, int32_t position);
int32_t velmoGetSourcePosition(hw::SourceHandle source);
void velmoSetSourceTime(hw::SourceHandle source, float seconds);
float velmoGetSourceTime(hw::SourceHandle source);
void velmoSetSourceGroup(hw::SourceHandle source, int32_t group);
void velmoSetAudioGroupVolume(int32_t group, float volume);
}
