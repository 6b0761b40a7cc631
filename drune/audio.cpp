#include "drune/audio.h"

namespace drune::audio {

void initAudio() {}
void updateAudio() {}
void clearInactiveSoundInstances() {}
void cancelAllSoundEffects() {}

}  // namespace drune::audio
