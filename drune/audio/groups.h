// Audio groups: the runner mixes every source in one of eight groups, each
// with its own volume (group 0 music, group 1 sound effects).
#pragma once

#include <cstdint>

namespace drune::audio {

inline constexpr int32_t kMusicGroup = 0;
inline constexpr int32_t kSoundGroup = 1;

// Which music files songs are played from: 0 tracker modules, 1 recordings.
extern int32_t musicStyleId;

// Sets a group's volume (0.0 .. 1.0) in the runner's mixer.
void setAudioGroupVolume(int32_t group, float volume);

}  // namespace drune::audio
