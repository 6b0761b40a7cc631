// Sound and music requests of the engine. Only the calls that boot, the
// frame and the scene switch make exist yet; they do nothing so far.
#pragma once

namespace drune::audio {

void initAudio();
void updateAudio();
void clearInactiveSoundInstances();
void cancelAllSoundEffects();

}  // namespace drune::audio
